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
    // The caption colour of the button while disabled.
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
};
