/*
 * Builds the shared pieces of the maintenance screens: titles and buttons made bold and larger
 * through one helper, and a label naming the data directory with the platform's separators. Each
 * returns a new widget without a parent, which the caller places.
 */
#include "MaintenanceLook.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace MaintenanceLook {

namespace {

// Adds to the widget's current point size rather than setting one: a 9-point font with
// pointsLarger 6 becomes 15 points, bold.
void enlarge(QWidget* w, int pointsLarger) {
    QFont f = w->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + pointsLarger);
    w->setFont(f);
}

} // namespace

QLabel* title(const QString& text, int pointsLarger) {
    auto* t = new QLabel(text);
    enlarge(t, pointsLarger);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QPushButton* button(const QString& text, const QString& objectName, int minimumHeight, int pointsLarger) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setMinimumHeight(minimumHeight);
    enlarge(b, pointsLarger);
    return b;
}

QLabel* dataDirLabel(const QString& dataDir) {
    return new QLabel(QStringLiteral("Directorul de date: %1").arg(QDir::toNativeSeparators(dataDir)));
}

} // namespace MaintenanceLook
