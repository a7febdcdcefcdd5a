#pragma once

#include <QColor>
#include <QPushButton>

// A push button painted in a face colour with a font colour of its own. The colours are carried by the palette
// (Button, ButtonText) and by the button's own style sheet, because most styles, Fusion included, shade or ignore a
// palette's button colour; the style sheet is this class's to manage.
class ColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit ColorButton(QWidget* parent = nullptr);
    explicit ColorButton(const QString& text, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    // The face of the button while disabled. Unset (invalid, the default), a disabled button keeps its face and only
    // mutes its caption; set, it is drawn flat in this colour, plainly out of use at a glance.
    QColor disabledColor() const { return disabledColor_; }
    void setDisabledColor(const QColor& color);
    // The face and the caption colour of the button while disabled.
    QColor disabledFace() const { return disabledColor_.isValid() ? disabledColor_ : color_; }
    QColor disabledTextColor() const { return mutedText(); }

    // Contrast ratio of two colours as screen-reading guidelines measure it: 1 (none) to 21 (black on white).
    static double contrastRatio(const QColor& a, const QColor& b);
    // A disabled caption keeps at least this contrast against the face.
    static constexpr double DisabledContrast = 4.5;

private:
    void applyColors();
    QColor mutedText() const;

    QColor color_;
    QColor textColor_;
    QColor disabledColor_;
};
