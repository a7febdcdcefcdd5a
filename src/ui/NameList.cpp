#include "NameList.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QItemSelectionModel>
#include <algorithm>
#include <vector>

namespace NameList {

namespace {

// A name of capitals, digits, blanks, hyphens and full stops only, as the archive's names are typed.
bool isPlain(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ' || u == u'-' || u == u'.';
    });
}

// Whether the collator orders plain names as their code points do: blanks before hyphens, hyphens before full
// stops, these before digits and digits before letters, a name before its longer ones (Romanian's own letters are
// not among them). Asked of the collator itself, so that a backend ordering otherwise (one that passes over
// punctuation, say) takes the general path.
bool ordersPlainByCodePoint(const QCollator& collator) {
    static const QStringList probes{QString(), " ",   "-",   ".",  "0",  "9",  "A", "A A", "A Z",
                                    "A-A",     "A-Z", "A.A", "A0", "AA", "AZ", "B", "Z",   "Z Z"};
    for (qsizetype i = 0; i + 1 < probes.size(); ++i)
        if (collator.compare(probes[i].toCaseFolded(), probes[i + 1].toCaseFolded()) >= 0)
            return false;
    return true;
}

} // namespace

QStringList sortedUnique(QStringList entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // An archive of plain names needs no sort keys: their code points give the language's order, and with no
    // small letters, names equal regardless of letter case are equal.
    if (std::all_of(entries.cbegin(), entries.cend(), isPlain) && ordersPlainByCodePoint(collator)) {
        if (!std::is_sorted(entries.cbegin(), entries.cend()))
            std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        return entries;
    }
    // Each name's sort key is made once: comparing keys orders as the collator does, many times faster on the
    // tens of thousands of names of a large archive.
    struct Entry {
        QCollatorSortKey key;
        QString text;
    };
    std::vector<Entry> keyed;
    keyed.reserve(size_t(entries.size()));
    for (QString& e : entries) {
        // Folded first: not every collation backend's sort keys honour the case insensitivity its compare does.
        QCollatorSortKey key = collator.sortKey(e.toCaseFolded());
        keyed.push_back({std::move(key), std::move(e)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Entry& a, const Entry& b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i - 1].key.compare(keyed[i].key) != 0)
            sorted << std::move(keyed[i].text);
    return sorted;
}

void quickSearch(QAbstractItemView* list, const QString& wanted) {
    const QAbstractItemModel* model = list->model();
    const int rows = model ? model->rowCount() : 0;
    int found = rows - 1;
    for (int row = 0; row < rows; ++row)
        if (model->index(row, 0).data().toString().contains(wanted)) {
            found = row;
            break;
        }
    if (found < 0)
        return;
    const QModelIndex at = model->index(found, 0);
    list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(at);
}

} // namespace NameList
