#pragma once

#include <QString>

class TArhivaSoferiForma;

// "LISTARE TESTE" of the archive screen: the full result record of the chosen examination on the screen's card.
namespace TestResultsListing {

// The heading, the result blocks of the manually entered tests, then the section of every test taken. When the
// archive of tests taken cannot be read nothing is listed and the card keeps what it held.
void show(TArhivaSoferiForma& screen, const QString& dir);

} // namespace TestResultsListing
