/*
 * Parses panel script text line by line into PanelScript events. Blank and '#' lines are skipped,
 * "interface absent" sets a flag, and every other line must be a timing prefix followed by an
 * action and its arguments. The first bad line stops parsing, and the error names its 1-based line
 * number. load() adds the file name in front of that error.
 */
#include "panel/PanelScript.h"

#include "panel/PanelProtocol.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Accepts decimal or 0x-prefixed hex, and *out is left unchanged on failure. For example, "0x20"
// gives 32 and a bare "0x" fails.
bool parseNumber(const QString& s, int* out) {
    bool ok = false;
    const int v = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16) : s.toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

bool fail(QString* error, int line, const QString& what) {
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

bool parseLine(const QString& raw, int line, PanelScript& script, QString* error) {
    const QString text = raw.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return true;
    if (text.compare(QLatin1String("interface absent"), Qt::CaseInsensitive) == 0) {
        script.interfaceAbsent = true;
        return true;
    }

    // The groups are '@' (absolute) or '+' (relative), the count, the unit (ms, r, read, reads),
    // the action word and the rest of the line. For example, "+30r down 1 0x08" gives +, 30, r,
    // down and "1 0x08".
    static const QRegularExpression when(QStringLiteral("^([@+])(\\d+)\\s*(ms|r|reads?)\\s+(\\S+)\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = when.match(text);
    if (!m.hasMatch())
        return fail(error, line,
                    QStringLiteral("expected '@N' or '+N' with 'ms' or 'r', then an action: %1").arg(text));

    PanelScript::Event e;
    e.line = line;
    e.relative = m.captured(1) == QLatin1String("+");
    e.amount = m.captured(2).toLongLong();
    e.base = m.captured(3).compare(QLatin1String("ms"), Qt::CaseInsensitive) == 0 ? PanelScript::Base::Milliseconds
                                                                                  : PanelScript::Base::Reads;
    // Absolute read counts start at 1, while a relative +0r is allowed.
    if (e.base == PanelScript::Base::Reads && !e.relative && e.amount < 1)
        return fail(error, line, QStringLiteral("status reads count from 1"));

    // The action word is matched case-insensitively, but the unknown-action message quotes it as
    // written.
    const QString action = m.captured(4).toLower();
    const QString rest = m.captured(5).trimmed();
    if (action == QLatin1String("down") || action == QLatin1String("up")) {
        e.action = action == QLatin1String("down") ? PanelScript::Action::Down : PanelScript::Action::Up;
        const QStringList args = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Down and Up need exactly two arguments, a row of 1, 2 or 4 and a key bit, each in
        // decimal or hex.
        if (args.size() != 2 || !parseNumber(args[0], &e.row) || !parseNumber(args[1], &e.bit))
            return fail(error, line, QStringLiteral("'%1' needs a row and a bit").arg(action));
        if (!PanelProtocol::isValidRow(e.row))
            return fail(error, line, QStringLiteral("row %1 is not 1, 2 or 4").arg(args[0]));
        if (!PanelProtocol::isValidBit(e.bit))
            return fail(error, line, QStringLiteral("bit %1 is not 0x08, 0x10, 0x20 or 0x40").arg(args[1]));
    } else if (action == QLatin1String("menu") || action == QLatin1String("wait")) {
        e.action = action == QLatin1String("menu") ? PanelScript::Action::Menu : PanelScript::Action::Wait;
        // Captions keep their inner blanks ("ADAPTARE  STATICA").
        e.text = m.captured(5).trimmed();
        if (e.text.isEmpty())
            return fail(error, line, QStringLiteral("'%1' needs the caption of an entry").arg(action));
    } else if (action == QLatin1String("key")) {
        e.action = PanelScript::Action::Key;
        e.text = rest;
        // A known key name is stored in its canonical spelling, so "enter" becomes "Enter".
        static const QStringList keys{QStringLiteral("Enter"), QStringLiteral("Escape"), QStringLiteral("F1")};
        bool known = false;
        for (const QString& k : keys)
            if (k.compare(rest, Qt::CaseInsensitive) == 0) {
                e.text = k;
                known = true;
            }
        if (!known)
            return fail(error, line, QStringLiteral("'key' takes Enter, Escape or F1, not '%1'").arg(rest));
    } else {
        return fail(error, line, QStringLiteral("unknown action '%1'").arg(m.captured(4)));
    }
    script.events.push_back(e);
    return true;
}

} // namespace

std::optional<PanelScript> PanelScript::parse(const QString& text, QString* error) {
    PanelScript script;
    // Splitting on '\n' can leave a '\r' at each line end, which trimmed() in parseLine drops.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (!parseLine(lines[i], i + 1, script, error))
            return std::nullopt;
    return script;
}

std::optional<PanelScript> PanelScript::load(const QString& fileName, QString* error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, f.errorString());
        return std::nullopt;
    }
    QString parseError;
    // The file is decoded as UTF-8, and a parse failure reports as "FILE: line N: ...".
    auto script = parse(QString::fromUtf8(f.readAll()), &parseError);
    if (!script && error)
        *error = QStringLiteral("%1: %2").arg(fileName, parseError);
    return script;
}
