/*
 * Maps the letters of an RTF control word to the RtfKeyword the reader acts on, folding several
 * spellings into one value. It also sorts ignored picture kinds, line-drawing border styles,
 * groups shown as if absent and never-shown destinations into shared values. The table is built
 * once, on the first lookup, and is only read after that. Lookups compare the exact bytes, so case
 * matters, and a word missing from the table becomes Unknown.
 */
#include "RtfKeyword.h"

#include <string_view>
#include <unordered_map>

namespace {

using K = RtfKeyword;

// Builds the lookup from one initializer list plus four loops that add the grouped words. The keys
// are string_views over string literals, so they stay valid for the whole run and the map never
// copies the letters. emplace leaves an existing key unchanged, so a word that is already in the
// initializer list keeps its first meaning if a loop lists it again.
std::unordered_map<std::string_view, RtfKeyword> makeTable() {
    // clang-format off
    std::unordered_map<std::string_view, RtfKeyword> table = {
        {"ansicpg", K::Ansicpg}, {"deff", K::Deff}, {"uc", K::Uc}, {"u", K::U}, {"bin", K::Bin},
        {"fonttbl", K::Fonttbl}, {"colortbl", K::Colortbl}, {"pict", K::Pict}, {"upr", K::Upr}, {"ud", K::Ud},
        {"f", K::F}, {"fcharset", K::Fcharset}, {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
        {"pngblip", K::Pngblip}, {"jpegblip", K::Jpegblip},
        {"picwgoal", K::Picwgoal}, {"pichgoal", K::Pichgoal}, {"picscalex", K::Picscalex}, {"picscaley", K::Picscaley},
        {"plain", K::Plain}, {"b", K::B}, {"i", K::I}, {"ul", K::Ul}, {"ulnone", K::Ulnone}, {"uld", K::Uld},
        {"uldash", K::Uldash}, {"uldashd", K::Uldashd}, {"uldashdd", K::Uldashdd}, {"ulwave", K::Ulwave},
        {"uldb", K::Ul}, {"ulth", K::Ul}, {"ulw", K::Ul}, {"strike", K::Strike}, {"striked", K::Strike}, {"fs", K::Fs},
        {"cf", K::Cf}, {"cb", K::Cb}, {"highlight", K::Cb}, {"chcbpat", K::Cb}, {"super", K::Super}, {"sub", K::Sub},
        {"nosupersub", K::Nosupersub}, {"caps", K::Caps}, {"scaps", K::Scaps}, {"v", K::V}, {"pard", K::Pard},
        {"ql", K::Ql}, {"qc", K::Qc}, {"qr", K::Qr}, {"qj", K::Qj}, {"qd", K::Qj}, {"fi", K::Fi}, {"li", K::Li},
        {"lin", K::Li}, {"ri", K::Ri}, {"rin", K::Ri}, {"sb", K::Sb}, {"sa", K::Sa}, {"sl", K::Sl},
        {"slmult", K::Slmult}, {"pagebb", K::Pagebb}, {"intbl", K::Intbl}, {"itap", K::Itap}, {"tx", K::Tx},
        {"tqr", K::Tqr}, {"tqc", K::Tqc}, {"tqdec", K::Tqdec}, {"par", K::Par}, {"sect", K::Sect}, {"line", K::Line},
        {"tab", K::Tab}, {"page", K::Page}, {"cell", K::Cell}, {"row", K::Row}, {"nestcell", K::Nestcell},
        {"nestrow", K::Nestrow}, {"emdash", K::Emdash}, {"endash", K::Endash}, {"bullet", K::Bullet},
        {"lquote", K::Lquote}, {"rquote", K::Rquote}, {"ldblquote", K::Ldblquote}, {"rdblquote", K::Rdblquote},
        {"emspace", K::Emspace}, {"enspace", K::Enspace}, {"qmspace", K::Qmspace}, {"zwj", K::Zwj}, {"zwnj", K::Zwnj},
        {"trowd", K::Trowd}, {"trleft", K::Trleft}, {"trql", K::Trql}, {"trqc", K::Trqc}, {"trqr", K::Trqr},
        {"cellx", K::Cellx}, {"clmgf", K::Clmgf}, {"clmrg", K::Clmrg}, {"clvmgf", K::Clvmgf}, {"clvmrg", K::Clvmrg},
        {"clbrdrt", K::Clbrdr}, {"clbrdrl", K::Clbrdr}, {"clbrdrb", K::Clbrdr}, {"clbrdrr", K::Clbrdr},
        {"brdrt", K::ParaBorder}, {"brdrl", K::ParaBorder}, {"brdrb", K::ParaBorder}, {"brdrr", K::ParaBorder},
        {"box", K::ParaBorder}, {"brdrbtw", K::ParaBorder}, {"brdrbar", K::ParaBorder}, {"brdrnone", K::BorderOff},
        {"brdrnil", K::BorderOff}, {"brdrtbl", K::BorderOff}, {"brdrw", K::Brdrw}, {"brdrcf", K::Brdrcf},
        {"clpadl", K::Clpadl}, {"clpadt", K::Clpadt}, {"clpadr", K::Clpadr}, {"clpadb", K::Clpadb},
        {"clcbpat", K::Clcbpat}, {"clvertalt", K::Clvertalt}, {"clvertalc", K::Clvertalc}, {"clvertalb", K::Clvertalb},
    };
    // Picture kinds that are not shown: metafiles and raw bitmaps.
    for (const char* word : {
             "emfblip", "wmetafile", "macpict", "dibitmap", "wbitmap", "pmmetafile",})
        table.emplace(word, K::OtherBlip);
    // Border styles that draw a line.
    for (const char* word : {
             "brdrs", "brdrth", "brdrdb", "brdrdot", "brdrdash", "brdrsh", "brdrhair", "brdrdashsm", "brdrdashd",
             "brdrdashdd", "brdrtriple", "brdrinset", "brdroutset", "brdrwavy", "brdremboss", "brdrengrave",
             "brdrframe",})
        table.emplace(word, K::BorderOn);
    // Groups whose text is shown as if they were not there.
    for (const char* word : {
             "shppict", "field", "fldrslt", "listtext", "pntext", "result",})
        table.emplace(word, K::Passthrough);
    // Destinations that are never shown: document data, page furniture, and what only Word understands.
    for (const char* word : {
             "info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
             "footnote", "fldinst", "nonshppict", "object", "objdata", "xe", "tc", "txe", "rxe", "comment", "private",
             "annotation", "atnid", "atnauthor", "atrfstart", "atrfend", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
             "aftnsepc", "aftncn", "bkmkstart", "bkmkend", "shpinst", "shptxt", "shprslt", "do", "pn", "listtable",
             "listoverridetable", "revtbl", "rsidtbl", "filetbl", "generator", "pgdsctbl", "themedata",
             "colorschememapping", "datastore", "latentstyles", "xmlnstbl", "mmathPr", "userprops", "docvar",
             "template", "fchars", "lchars", "pnseclvl", "author", "operator", "title", "subject", "keywords",
             "company", "doccomm", "falt", "panose", "fname", "picprop", "blipuid", "nesttableprops", "sp", "sn", "sv",})
        table.emplace(word, K::Skip);
    // clang-format on
    return table;
}

} // namespace

// Wraps the tokenizer's bytes as a std::string_view over the same memory for the hash lookup, with
// no copy. For example, "uldb" yields Ul, exactly as "ul" does, so both reach the same
// single-underline case in the reader.
RtfKeyword rtfKeyword(QByteArrayView word) {
    // A function-local static is initialised once, and the language makes that first
    // initialisation thread-safe. Every later call only reads the table.
    static const std::unordered_map<std::string_view, RtfKeyword> table = makeTable();
    const auto it = table.find(std::string_view(word.data(), size_t(word.size())));
    // Any word not found, the empty word included, gives Unknown. The reader then drops it, or
    // skips its whole group when \* came just before it.
    return it == table.end() ? RtfKeyword::Unknown : it->second;
}
