/*
 * Builds a row of nine tool buttons, each with a hint and two drawn pictures, one for enabled and
 * one for disabled. Each click becomes a triggered signal carrying that button's Action.
 * updateButtons is the single place that enables buttons, based on whether the set is active,
 * whether a row is being written, the current row and the row count. The constructor calls it with
 * nothing active, so every button starts disabled.
 */
#include "ui/DictionaryNavigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Holds the object name and the Romanian hint of one button.
struct ButtonInfo {
    const char* name;
    const char* hint;
};

// The array is indexed by int(Action), so its entries must follow the enum's order; its size ties
// it to ActionCount.
constexpr ButtonInfo Infos[DictionaryNavigator::ActionCount] = {
    {"navFirst", "Prima inregistrare"},
    {"navPrior", "Inregistrarea anterioara"},
    {"navNext", "Urmatoarea inregistrare"},
    {"navLast", "Ultima inregistrare"},
    {"navInsert", "Insereaza inregistrare"},
    {"navDelete", "Sterge inregistrare"},
    {"navEdit", "Editeaza inregistrare"},
    {"navPost", "Scrie in tabel"},
    {"navCancel", "Anuleaza inainte de a scrie in tabel"},
};

// The navigator's pictures, drawn rather than taken from an icon theme that a machine may lack.
QPixmap glyph(DictionaryNavigator::Action action, bool enabled) {
    using A = DictionaryNavigator::Action;
    // All the coordinates below lie in this 18 by 18 square, which matches the icon size the
    // constructor sets.
    const int s = 18;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Disabled: grey that still reads at 4:1 on a light button face.
    const QColor colour = enabled ? QColor(0, 0, 128) : QColor(112, 112, 112);
    p.setBrush(colour);
    // Fills a triangle whose point is at tipX on the middle row and whose base is the upright edge
    // at baseX from y 4 to 14. A tip left of the base points left, as triangle(5, 13) does for
    // Prior.
    const auto triangle = [&](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(tipX, s / 2.0);
        path.lineTo(baseX, 4);
        path.lineTo(baseX, s - 4);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (action) {
    // First and Last add a 2-pixel bar beside the triangle's point; for First the bar spans x 4 to
    // 6 and the tip sits at 6.
    case A::First:
        p.drawRect(QRectF(4, 4, 2, s - 8));
        triangle(6, 14);
        break;
    case A::Prior:
        triangle(5, 13);
        break;
    case A::Next:
        triangle(13, 5);
        break;
    case A::Last:
        triangle(12, 4);
        p.drawRect(QRectF(12, 4, 2, s - 8));
        break;
    case A::Insert:
        p.drawRect(QRectF(3, 8, 12, 2));
        p.drawRect(QRectF(8, 3, 2, 12));
        break;
    case A::Delete:
        p.drawRect(QRectF(3, 8, 12, 2));
        break;
    case A::Edit: {
        QPainterPath path;
        path.moveTo(s / 2.0, 4);
        path.lineTo(s - 4, s - 5);
        path.lineTo(4, s - 5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case A::Post:
        // Post and Cancel are stroked, not filled, and their green and red colours give way to the
        // disabled grey when the button is off.
        p.setPen(QPen(enabled ? QColor(0, 128, 0) : colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(8, 13), QPointF(14, 5)}));
        break;
    case A::Cancel:
        p.setPen(QPen(enabled ? QColor(176, 0, 0) : colour, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(13, 13));
        p.drawLine(QPointF(13, 5), QPointF(5, 13));
        break;
    }
    return pm;
}

} // namespace

DictionaryNavigator::DictionaryNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Action(i) relies on the enum values 0 to 8 being in the same order as Infos.
    for (int i = 0; i < ActionCount; ++i) {
        const auto action = Action(i);
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Infos[i].name));
        const QString hint = QString::fromLatin1(Infos[i].hint);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setAccessibleName(hint); // a picture only: the name says what it does
        QIcon icon(glyph(action, true));
        icon.addPixmap(glyph(action, false), QIcon::Disabled);
        b->setIcon(icon);
        b->setIconSize(QSize(18, 18));
        b->setMinimumSize(30, 26);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The action is captured by value, so each button emits its own Action.
        connect(b, &QToolButton::clicked, this, [this, action] { emit triggered(action); });
        buttons_[i] = b;
        layout->addWidget(b);
    }
    updateButtons(false, false, -1, 0);
}

void DictionaryNavigator::updateButtons(bool active, bool writing, int row, int count) {
    // For example, row 0 of 5 enables Next and Last but not First and Prior, row 4 of 5 does the
    // reverse, and a single row enables none of the four.
    const bool hasRow = active && row >= 0 && count > 0;
    button(Action::First)->setEnabled(hasRow && row > 0);
    button(Action::Prior)->setEnabled(hasRow && row > 0);
    button(Action::Next)->setEnabled(hasRow && row < count - 1);
    button(Action::Last)->setEnabled(hasRow && row < count - 1);
    // Insert needs only an active set, so an empty table can still get its first row.
    button(Action::Insert)->setEnabled(active);
    button(Action::Delete)->setEnabled(hasRow);
    // While active, exactly one side is on: Edit when not writing, or Post and Cancel while
    // writing.
    button(Action::Edit)->setEnabled(active && !writing);
    button(Action::Post)->setEnabled(active && writing);
    button(Action::Cancel)->setEnabled(active && writing);
}
