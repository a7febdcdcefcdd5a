#pragma once

#include <QString>

// Which tables of a data directory live on the laboratory's archive server. A data directory whose settings name
// a server (DataDirSettings::serverAddress) keeps there its archive, dictionaries, norms and results; the tables a
// station hands from one program to the next and the reports it makes stay its own files.
namespace ServerArchive {

// The server's address for the data directory, empty when it names none. Read again only when the settings file
// changes.
QString address(const QString& dir);
// Whether the table of `fileName` is one of the station's own files whatever the settings say.
bool isStationTable(const QString& fileName);
// The server's address when the table of `fileName` lives there; empty when it is a file of the directory.
QString addressFor(const QString& dir, const QString& fileName);

} // namespace ServerArchive
