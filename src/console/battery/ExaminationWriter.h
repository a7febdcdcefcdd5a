#pragma once

#include "ExamenCurent.h"
#include "ReasonSelection.h"

#include <QDate>
#include <QString>

// What the battery writes: the hand-off table the test programs read, and at the end the examination's two
// archive rows.
namespace ExaminationWriter {

// The codes of the first reason's activities, then "-" and those of the second reason when there is one.
QString activityCodeString(const ReasonSelection& selection, int indexMotiv1, int indexMotiv2);

enum class HandOffResult { Written, BadBirthDate, TableFailed };
// Sex and birth date from the code, then SerieSoferi.db made anew with the subject and every test "N".
HandOffResult handOff(const QString& dir, ExamenCurent& exam, const QDate& today);

enum class WriteResult { Written, HandOffDamaged, PilotDamaged, TestsDamaged };
// The PilotSoferi.db and TestEfSoferi.db rows of the examination, keyed by the code and the hand-off date (the date
// every test program stored its results under). A row that exists is merged: its done marks stay done. The date
// written is given back in `writtenDate` on success.
WriteResult writeArchive(const QString& dir, const ExamenCurent& exam, const ReasonSelection& selection,
                         QDate* writtenDate = nullptr);

} // namespace ExaminationWriter
