#pragma once

class QLineEdit;

// Edit boxes whose text is turned to upper case as it is typed (names, societies, functions).
namespace UpperCaseEdit {
void apply(QLineEdit* edit);
}
