/*
 * Derives a slot's class, coefficient and norm table file names from its category code, through
 * Layouts.
 */
#include "profile/CoefficientSlot.h"

#include "layouts/Layouts.h"

QString CoefficientSlot::classTable() const {
    return Layouts::classTable(code).fileName;
}
QString CoefficientSlot::coefficientTable() const {
    return Layouts::coefTable(code).fileName;
}
QString CoefficientSlot::normTable() const {
    return Layouts::normTable(code).fileName;
}
