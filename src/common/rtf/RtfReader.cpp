#include "RtfReader.h"

#include "RtfContent.h"
#include "RtfDocumentBuilder.h"
#include "RtfTokenizer.h"
#include "RtfUnits.h"
#include "SingleByteCodePage.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextOption>
#include <QUrl>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Bounds for values a file states, so that no number can ask for an absurd layout.
constexpr int kMaxTwips = 31680; // 22 inches, the largest page RTF allows
constexpr int kMaxCellEdge = 1 << 20;
constexpr int kMaxHalfPoints = 3276; // 1638 pt, the largest size Word takes
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxUnicodeSkip = 16;
constexpr qreal kMaxImagePixelsWide = 20000;

enum class Kw {
    Unknown,
    // document
    Ansicpg, Deff, Uc, U, Bin,
    // destinations
    Fonttbl, Colortbl, Pict, Passthrough, Skip, Upr, Ud,
    // font and colour tables
    F, Fcharset, Red, Green, Blue,
    // pictures
    Pngblip, Jpegblip, OtherBlip, Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley,
    // character formatting
    Plain, B, I, Ul, Ulnone, Uld, Uldash, Uldashd, Uldashdd, Ulwave, Strike, Fs, Cf, Cb, Super, Sub, Nosupersub,
    Caps, Scaps, V,
    // paragraph formatting
    Pard, Ql, Qc, Qr, Qj, Fi, Li, Ri, Sb, Sa, Sl, Slmult, Pagebb, Intbl, Itap, Tx, Tqr, Tqc, Tqdec,
    // special characters
    Par, Sect, Line, Tab, Page, Cell, Row, Nestcell, Nestrow, Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote,
    Rdblquote, Emspace, Enspace, Qmspace, Zwj, Zwnj,
    // tables
    Trowd, Trleft, Trql, Trqc, Trqr, Cellx, Clmgf, Clmrg, Clvmgf, Clvmrg, Clbrdr, ParaBorder, BorderOn, BorderOff,
    Brdrw, Brdrcf, Clpadl, Clpadt, Clpadr, Clpadb, Clcbpat, Clvertalt, Clvertalc, Clvertalb,
};

Kw keyword(QByteArrayView word)
{
    static const std::unordered_map<std::string_view, Kw> table = [] {
        std::unordered_map<std::string_view, Kw> t = {
            {"ansicpg", Kw::Ansicpg}, {"deff", Kw::Deff}, {"uc", Kw::Uc}, {"u", Kw::U}, {"bin", Kw::Bin},
            {"fonttbl", Kw::Fonttbl}, {"colortbl", Kw::Colortbl}, {"pict", Kw::Pict}, {"upr", Kw::Upr},
            {"ud", Kw::Ud}, {"f", Kw::F}, {"fcharset", Kw::Fcharset}, {"red", Kw::Red}, {"green", Kw::Green},
            {"blue", Kw::Blue}, {"pngblip", Kw::Pngblip}, {"jpegblip", Kw::Jpegblip}, {"picw", Kw::Picw},
            {"pich", Kw::Pich}, {"picwgoal", Kw::Picwgoal}, {"pichgoal", Kw::Pichgoal},
            {"picscalex", Kw::Picscalex}, {"picscaley", Kw::Picscaley}, {"plain", Kw::Plain}, {"b", Kw::B},
            {"i", Kw::I}, {"ul", Kw::Ul}, {"ulnone", Kw::Ulnone}, {"uld", Kw::Uld}, {"uldash", Kw::Uldash},
            {"uldashd", Kw::Uldashd}, {"uldashdd", Kw::Uldashdd}, {"ulwave", Kw::Ulwave}, {"uldb", Kw::Ul},
            {"ulth", Kw::Ul}, {"ulw", Kw::Ul}, {"strike", Kw::Strike}, {"striked", Kw::Strike}, {"fs", Kw::Fs},
            {"cf", Kw::Cf}, {"cb", Kw::Cb}, {"highlight", Kw::Cb}, {"chcbpat", Kw::Cb}, {"super", Kw::Super},
            {"sub", Kw::Sub}, {"nosupersub", Kw::Nosupersub}, {"caps", Kw::Caps}, {"scaps", Kw::Scaps},
            {"v", Kw::V}, {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj},
            {"qd", Kw::Qj}, {"fi", Kw::Fi}, {"li", Kw::Li}, {"lin", Kw::Li}, {"ri", Kw::Ri}, {"rin", Kw::Ri},
            {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"sl", Kw::Sl}, {"slmult", Kw::Slmult}, {"pagebb", Kw::Pagebb},
            {"intbl", Kw::Intbl}, {"itap", Kw::Itap}, {"tx", Kw::Tx}, {"tqr", Kw::Tqr}, {"tqc", Kw::Tqc},
            {"tqdec", Kw::Tqdec}, {"par", Kw::Par}, {"sect", Kw::Sect}, {"line", Kw::Line}, {"tab", Kw::Tab},
            {"page", Kw::Page}, {"cell", Kw::Cell}, {"row", Kw::Row}, {"nestcell", Kw::Nestcell},
            {"nestrow", Kw::Nestrow}, {"emdash", Kw::Emdash}, {"endash", Kw::Endash}, {"bullet", Kw::Bullet},
            {"lquote", Kw::Lquote}, {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote},
            {"rdblquote", Kw::Rdblquote}, {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace},
            {"qmspace", Kw::Qmspace}, {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"trowd", Kw::Trowd},
            {"trleft", Kw::Trleft}, {"trql", Kw::Trql}, {"trqc", Kw::Trqc}, {"trqr", Kw::Trqr},
            {"cellx", Kw::Cellx}, {"clmgf", Kw::Clmgf}, {"clmrg", Kw::Clmrg}, {"clvmgf", Kw::Clvmgf},
            {"clvmrg", Kw::Clvmrg}, {"clbrdrt", Kw::Clbrdr}, {"clbrdrl", Kw::Clbrdr}, {"clbrdrb", Kw::Clbrdr},
            {"clbrdrr", Kw::Clbrdr}, {"brdrt", Kw::ParaBorder}, {"brdrl", Kw::ParaBorder},
            {"brdrb", Kw::ParaBorder}, {"brdrr", Kw::ParaBorder}, {"box", Kw::ParaBorder},
            {"brdrbtw", Kw::ParaBorder}, {"brdrbar", Kw::ParaBorder}, {"brdrnone", Kw::BorderOff},
            {"brdrnil", Kw::BorderOff}, {"brdrtbl", Kw::BorderOff}, {"brdrw", Kw::Brdrw}, {"brdrcf", Kw::Brdrcf},
            {"clpadl", Kw::Clpadl}, {"clpadt", Kw::Clpadt}, {"clpadr", Kw::Clpadr}, {"clpadb", Kw::Clpadb},
            {"clcbpat", Kw::Clcbpat}, {"clvertalt", Kw::Clvertalt}, {"clvertalc", Kw::Clvertalc},
            {"clvertalb", Kw::Clvertalb},
        };
        for (const char* w : {"emfblip", "wmetafile", "macpict", "dibitmap", "wbitmap", "pmmetafile"})
            t.emplace(w, Kw::OtherBlip);
        for (const char* w : {"brdrs", "brdrth", "brdrdb", "brdrdot", "brdrdash", "brdrsh", "brdrhair", "brdrdashsm",
                              "brdrdashd", "brdrdashdd", "brdrtriple", "brdrinset", "brdroutset", "brdrwavy",
                              "brdremboss", "brdrengrave", "brdrframe"})
            t.emplace(w, Kw::BorderOn);
        // Groups whose text is shown as if they were not there.
        for (const char* w : {"shppict", "field", "fldrslt", "listtext", "pntext", "result"})
            t.emplace(w, Kw::Passthrough);
        // Destinations that are never shown: document data, page furniture, and what only Word understands.
        for (const char* w :
             {"info",      "stylesheet", "header",    "headerl",   "headerr",    "headerf",    "footer",
              "footerl",   "footerr",    "footerf",   "footnote",  "fldinst",    "nonshppict", "object",
              "objdata",   "xe",         "tc",        "txe",       "rxe",        "comment",    "private",
              "annotation", "atnid",     "atnauthor", "atrfstart", "atrfend",    "ftnsep",     "ftnsepc",
              "ftncn",     "aftnsep",    "aftnsepc",  "aftncn",    "bkmkstart",  "bkmkend",    "shpinst",
              "shptxt",    "shprslt",    "do",        "pn",        "listtable",  "listoverridetable",
              "revtbl",    "rsidtbl",    "filetbl",   "generator", "pgdsctbl",   "themedata",
              "colorschememapping", "datastore", "latentstyles", "xmlnstbl", "mmathPr", "userprops",
              "docvar",    "template",   "fchars",    "lchars",    "pnseclvl",   "author",     "operator",
              "title",     "subject",    "keywords",  "company",   "doccomm",    "falt",       "panose",
              "fname",     "picprop",    "blipuid",   "nesttableprops", "sp",    "sn",         "sv"})
            t.emplace(w, Kw::Skip);
        return t;
    }();
    const auto it = table.find(std::string_view(word.data(), size_t(word.size())));
    return it == table.end() ? Kw::Unknown : it->second;
}

enum class Destination { Text, FontTable, ColorTable, Picture, Skip, UnicodeFallback };

struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    QFont::Capitalization capitalization = QFont::MixedCase;

    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool inTable = false;
    bool pageBreakBefore = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct GroupState {
    CharState chr;
    ParaState para;
    Destination dest = Destination::Text;
    int unicodeSkip = 1;
};

struct FontEntry {
    QString name;
    int charset = 0;
};

struct Picture {
    enum Kind { None, Png, Jpeg, Other };
    Kind kind = None;
    QByteArray data;
    int pendingNibble = -1;
    int width = 0; // pixels of the bitmap
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    size_t depth = 0; // group depth of the \pict
};

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0; // the document's code page
    }
}

bool isShowable(char16_t c)
{
    if (c == u'\t' || c == QChar::LineSeparator)
        return true;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    // Characters QTextDocument keeps for its own structure: paragraph and frame marks, object placeholders.
    if (c == QChar::ParagraphSeparator || (c >= 0xFDD0 && c <= 0xFDEF) || c == QChar::ObjectReplacementCharacter)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// \u escapes may leave half a surrogate pair; the text layout gets a replacement character instead.
void repairSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

class Parser {
public:
    Parser(const RtfReader::Limits& limits, int defaultCodePage, QTextDocument* document)
        : limits_(limits), document_(document),
          builder_(document, limits.maxTableColumns, limits.maxTableCells)
    {
        documentPage_ = SingleByteCodePage::forNumber(defaultCodePage);
        if (!documentPage_)
            documentPage_ = &SingleByteCodePage::windows1250();
    }

    QString parse(QByteArrayView data)
    {
        RtfTokenizer tokenizer(data);
        tokenizer_ = &tokenizer;
        bool started = false;
        while (error_.isEmpty()) {
            const RtfToken token = tokenizer.next();
            if (token.type == RtfToken::End)
                break;
            switch (token.type) {
            case RtfToken::GroupStart:
                openGroup();
                started = true;
                break;
            case RtfToken::GroupEnd:
                closeGroup();
                break;
            case RtfToken::ControlWord:
                controlWord(token);
                break;
            case RtfToken::ControlSymbol:
                controlSymbol(token.symbol);
                break;
            case RtfToken::HexByte:
                hexByte(token.parameter);
                break;
            case RtfToken::Text:
                text(token.text);
                break;
            case RtfToken::End:
                break;
            }
            // Whatever follows the outermost group is not part of the document.
            if (started && stack_.empty())
                break;
        }
        endDocument();
        return error_;
    }

private:
    GroupState& top() { return stack_.back(); }
    bool skipping() const { return stack_.empty() || stack_.back().dest == Destination::Skip; }

    void fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
    }

    void openGroup()
    {
        unicodeSkipLeft_ = 0;
        ignorableNext_ = false;
        if (qsizetype(stack_.size()) + skippedDepth_ >= limits_.maxGroupDepth) {
            fail(QStringLiteral("Fisierul RTF are prea multe niveluri de acolade."));
            return;
        }
        if (!stack_.empty() && skipping()) {
            ++skippedDepth_;
            return;
        }
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
    }

    void closeGroup()
    {
        unicodeSkipLeft_ = 0;
        ignorableNext_ = false;
        if (skippedDepth_ > 0) {
            --skippedDepth_;
            return;
        }
        if (stack_.empty())
            return;
        const Destination closed = stack_.back().dest;
        if (stack_.size() == 1)
            outerState_ = stack_.back();
        stack_.pop_back();
        if (closed == Destination::FontTable)
            commitFont();
        if (picture_.kind != Picture::None && stack_.size() < picture_.depth)
            finishPicture();
    }

    void controlWord(const RtfToken& token)
    {
        const Kw kw = keyword(token.word);
        if (kw == Kw::Bin) {
            binary(token);
            return;
        }
        if (skipping())
            return;
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        const bool ignorable = std::exchange(ignorableNext_, false);
        GroupState& group = top();
        if (kw == Kw::Skip || (kw == Kw::Unknown && ignorable)) {
            group.dest = Destination::Skip;
            return;
        }
        const int p = token.parameter;
        const bool has = token.hasParameter;
        switch (group.dest) {
        case Destination::Text:
        case Destination::UnicodeFallback:
            textWord(kw, has, p);
            break;
        case Destination::FontTable:
            if (kw == Kw::F) {
                commitFont();
                pendingFont_ = FontEntry{};
                pendingFontIndex_ = p;
                hasPendingFont_ = true;
            } else if (kw == Kw::Fcharset) {
                pendingFont_.charset = p;
            } else if (kw == Kw::U) {
                unicode(p);
            }
            break;
        case Destination::ColorTable:
            if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                const int v = std::clamp(p, 0, 255);
                (kw == Kw::Red ? red_ : kw == Kw::Green ? green_ : blue_) = v;
                colorHasComponents_ = true;
            }
            break;
        case Destination::Picture:
            pictureWord(kw, p);
            break;
        case Destination::Skip:
            break;
        }
    }

    void textWord(Kw kw, bool has, int p)
    {
        GroupState& g = top();
        CharState& chr = g.chr;
        ParaState& para = g.para;
        const bool on = !has || p != 0;
        switch (kw) {
        case Kw::Ansicpg:
            if (const SingleByteCodePage* page = SingleByteCodePage::forNumber(p))
                documentPage_ = page;
            break;
        case Kw::Deff: defaultFont_ = p; break;
        case Kw::Uc: g.unicodeSkip = std::clamp(p, 0, kMaxUnicodeSkip); break;
        case Kw::U: unicode(p); break;
        case Kw::Fonttbl: g.dest = Destination::FontTable; break;
        case Kw::Colortbl:
            g.dest = Destination::ColorTable;
            colors_.clear();
            formatValid_ = false;
            break;
        case Kw::Pict:
            g.dest = Destination::Picture;
            picture_ = Picture{};
            picture_.kind = Picture::Other;
            picture_.depth = stack_.size();
            break;
        case Kw::Upr: g.dest = Destination::UnicodeFallback; break;
        case Kw::Ud: g.dest = Destination::Text; break;
        case Kw::F: chr.font = std::max(p, 0); break;
        case Kw::Plain: chr = CharState{}; break;
        case Kw::B: chr.bold = on; break;
        case Kw::I: chr.italic = on; break;
        case Kw::Ul: chr.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; break;
        case Kw::Ulnone: chr.underline = QTextCharFormat::NoUnderline; break;
        case Kw::Uld: chr.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; break;
        case Kw::Uldash: chr.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; break;
        case Kw::Uldashd: chr.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline; break;
        case Kw::Uldashdd:
            chr.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
            break;
        case Kw::Ulwave: chr.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; break;
        case Kw::Strike: chr.strike = on; break;
        case Kw::V: chr.hidden = on; break;
        case Kw::Fs: chr.halfPoints = (has && p > 0) ? std::min(p, kMaxHalfPoints) : kDefaultHalfPoints; break;
        case Kw::Cf: chr.foreground = std::max(p, 0); break;
        case Kw::Cb: chr.background = std::max(p, 0); break;
        case Kw::Super: chr.verticalAlignment = QTextCharFormat::AlignSuperScript; break;
        case Kw::Sub: chr.verticalAlignment = QTextCharFormat::AlignSubScript; break;
        case Kw::Nosupersub: chr.verticalAlignment = QTextCharFormat::AlignNormal; break;
        case Kw::Caps: chr.capitalization = on ? QFont::AllUppercase : QFont::MixedCase; break;
        case Kw::Scaps: chr.capitalization = on ? QFont::SmallCaps : QFont::MixedCase; break;

        case Kw::Pard: para = ParaState{}; break;
        case Kw::Ql: para.alignment = Qt::AlignLeft; break;
        case Kw::Qc: para.alignment = Qt::AlignHCenter; break;
        case Kw::Qr: para.alignment = Qt::AlignRight; break;
        case Kw::Qj: para.alignment = Qt::AlignJustify; break;
        case Kw::Fi: para.firstIndent = std::clamp(p, -kMaxTwips, kMaxTwips); break;
        case Kw::Li: para.leftIndent = std::clamp(p, -kMaxTwips, kMaxTwips); break;
        case Kw::Ri: para.rightIndent = std::clamp(p, -kMaxTwips, kMaxTwips); break;
        case Kw::Sb: para.spaceBefore = std::clamp(p, 0, kMaxTwips); break;
        case Kw::Sa: para.spaceAfter = std::clamp(p, 0, kMaxTwips); break;
        case Kw::Sl: para.lineSpacing = std::clamp(p, -kMaxTwips, kMaxTwips); break;
        case Kw::Slmult: para.lineMultiple = on; break;
        case Kw::Pagebb: para.pageBreakBefore = on; break;
        case Kw::Intbl: para.inTable = on; break;
        case Kw::Itap: para.inTable = p > 0; break;
        case Kw::Tqr: para.nextTabType = QTextOption::RightTab; break;
        case Kw::Tqc: para.nextTabType = QTextOption::CenterTab; break;
        case Kw::Tqdec: para.nextTabType = QTextOption::DelimiterTab; break;
        case Kw::Tx:
            if (para.tabs.size() < limits_.maxTableColumns) {
                const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
                para.tabs.append(QTextOption::Tab(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)),
                                                  para.nextTabType, delimiter));
            }
            para.nextTabType = QTextOption::LeftTab;
            break;

        case Kw::Par:
        case Kw::Sect: endParagraph(); break;
        case Kw::Page:
            if (!current_.isEmpty())
                endParagraph();
            pageBreakPending_ = true;
            break;
        case Kw::Line: appendChar(QChar::LineSeparator); break;
        case Kw::Tab:
        case Kw::Nestcell: appendChar(u'\t'); break;
        case Kw::Nestrow: appendChar(QChar::LineSeparator); break;
        case Kw::Emdash: appendChar(0x2014); break;
        case Kw::Endash: appendChar(0x2013); break;
        case Kw::Bullet: appendChar(0x2022); break;
        case Kw::Lquote: appendChar(0x2018); break;
        case Kw::Rquote: appendChar(0x2019); break;
        case Kw::Ldblquote: appendChar(0x201C); break;
        case Kw::Rdblquote: appendChar(0x201D); break;
        case Kw::Emspace: appendChar(0x2003); break;
        case Kw::Enspace: appendChar(0x2002); break;
        case Kw::Qmspace: appendChar(0x2005); break;
        case Kw::Zwj: appendChar(0x200D); break;
        case Kw::Zwnj: appendChar(0x200C); break;
        case Kw::Cell: endCell(); break;
        case Kw::Row: endRow(); break;

        case Kw::Trowd:
            rowDef_ = RtfRowDef{};
            cellDef_ = RtfCellDef{};
            cellBorder_ = false;
            break;
        case Kw::Trleft: rowDef_.left = std::clamp(p, -kMaxTwips, kMaxTwips); break;
        case Kw::Trql: rowDef_.alignment = Qt::AlignLeft; break;
        case Kw::Trqc: rowDef_.alignment = Qt::AlignHCenter; break;
        case Kw::Trqr: rowDef_.alignment = Qt::AlignRight; break;
        case Kw::Cellx:
            cellDef_.right = std::clamp(p, -kMaxTwips, kMaxCellEdge);
            if (rowDef_.cells.size() < limits_.maxTableColumns)
                rowDef_.cells.append(cellDef_);
            cellDef_ = RtfCellDef{};
            cellBorder_ = false;
            break;
        case Kw::Clmgf: cellDef_.mergedWithPrevious = false; break;
        case Kw::Clmrg: cellDef_.mergedWithPrevious = true; break;
        case Kw::Clvmgf: cellDef_.startsVerticalMerge = true; break;
        case Kw::Clvmrg: cellDef_.mergedWithAbove = true; break;
        case Kw::Clbrdr: cellBorder_ = true; break;
        case Kw::ParaBorder: cellBorder_ = false; break;
        case Kw::BorderOn:
            if (cellBorder_)
                cellDef_.hasBorder = true;
            break;
        case Kw::Brdrw:
            if (cellBorder_)
                cellDef_.borderWidth = std::max(cellDef_.borderWidth, std::clamp(p, 0, 255));
            break;
        case Kw::Brdrcf:
            if (cellBorder_)
                cellDef_.borderColor = color(p);
            break;
        case Kw::Clpadl: cellDef_.format.setLeftPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips))); break;
        case Kw::Clpadt: cellDef_.format.setTopPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips))); break;
        case Kw::Clpadr:
            cellDef_.format.setRightPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case Kw::Clpadb:
            cellDef_.format.setBottomPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case Kw::Clcbpat:
            if (const QColor c = color(p); c.isValid())
                cellDef_.format.setBackground(c);
            break;
        case Kw::Clvertalt: cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignTop); break;
        case Kw::Clvertalc: cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
        case Kw::Clvertalb: cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
        default: break;
        }
    }

    void pictureWord(Kw kw, int p)
    {
        const int twips = std::clamp(p, 0, kMaxCellEdge);
        switch (kw) {
        case Kw::Pngblip: picture_.kind = Picture::Png; break;
        case Kw::Jpegblip: picture_.kind = Picture::Jpeg; break;
        case Kw::OtherBlip: picture_.kind = Picture::Other; break;
        case Kw::Picw: picture_.width = twips; break;
        case Kw::Pich: picture_.height = twips; break;
        case Kw::Picwgoal: picture_.goalWidth = twips; break;
        case Kw::Pichgoal: picture_.goalHeight = twips; break;
        case Kw::Picscalex: picture_.scaleX = p > 0 ? std::min(p, 10000) : 100; break;
        case Kw::Picscaley: picture_.scaleY = p > 0 ? std::min(p, 10000) : 100; break;
        default: break;
        }
    }

    void binary(const RtfToken& token)
    {
        const QByteArrayView bytes = tokenizer_->takeBinary(token.hasParameter ? token.parameter : 0);
        if (skipping())
            return;
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        if (top().dest == Destination::Picture && picture_.kind != Picture::None)
            picture_.data.append(bytes);
    }

    void controlSymbol(char symbol)
    {
        if (skipping())
            return;
        if (symbol == '*') {
            ignorableNext_ = true;
            return;
        }
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        ignorableNext_ = false;
        switch (symbol) {
        case '\\':
        case '{':
        case '}': appendChar(char16_t(symbol)); break;
        case '~': appendChar(0x00A0); break;
        case '-': appendChar(0x00AD); break;
        case '_': appendChar(0x2011); break;
        case '\n':
        case '\r':
            if (top().dest == Destination::Text)
                endParagraph();
            break;
        default: break;
        }
    }

    void hexByte(int value)
    {
        if (skipping())
            return;
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        ignorableNext_ = false;
        if (value < 0)
            return;
        appendChar(currentPage()->toUnicode(static_cast<unsigned char>(value)));
    }

    void unicode(int value)
    {
        const int code = value < 0 ? value + 65536 : value;
        appendChar(char16_t(code & 0xFFFF));
        unicodeSkipLeft_ = top().unicodeSkip;
    }

    void text(QByteArrayView bytes)
    {
        if (skipping())
            return;
        ignorableNext_ = false;
        const qsizetype skipped = std::min<qsizetype>(unicodeSkipLeft_, bytes.size());
        unicodeSkipLeft_ -= int(skipped);
        bytes = bytes.sliced(skipped);
        if (bytes.isEmpty())
            return;

        switch (top().dest) {
        case Destination::Text: {
            if (top().chr.hidden)
                return;
            const SingleByteCodePage* page = currentPage();
            QString s;
            s.reserve(bytes.size());
            for (const char b : bytes) {
                const char16_t c = page->toUnicode(static_cast<unsigned char>(b));
                if (isShowable(c))
                    s.append(QChar(c));
            }
            appendString(s);
            break;
        }
        case Destination::FontTable:
            for (const char b : bytes) {
                if (b == ';')
                    commitFont();
                else
                    appendChar(fontPage()->toUnicode(static_cast<unsigned char>(b)));
            }
            break;
        case Destination::ColorTable:
            for (const char b : bytes) {
                if (b == ';')
                    commitColor();
            }
            break;
        case Destination::Picture:
            for (const char b : bytes) {
                const int v = (b >= '0' && b <= '9') ? b - '0'
                              : (b >= 'a' && b <= 'f') ? b - 'a' + 10
                              : (b >= 'A' && b <= 'F') ? b - 'A' + 10
                                                       : -1;
                if (v < 0)
                    continue;
                if (picture_.pendingNibble < 0) {
                    picture_.pendingNibble = v;
                } else {
                    picture_.data.append(char(picture_.pendingNibble * 16 + v));
                    picture_.pendingNibble = -1;
                }
            }
            break;
        case Destination::Skip:
        case Destination::UnicodeFallback: break;
        }
    }

    // One character from an escape, in whatever destination is current.
    void appendChar(char16_t c)
    {
        if (stack_.empty())
            return;
        if (top().dest == Destination::FontTable) {
            if (hasPendingFont_ && pendingFont_.name.size() < 256)
                pendingFont_.name.append(QChar(c));
            return;
        }
        if (top().dest != Destination::Text || top().chr.hidden || !isShowable(c))
            return;
        appendString(QString(QChar(c)));
    }

    void appendString(const QString& s)
    {
        if (s.isEmpty() || top().dest != Destination::Text)
            return;
        const QTextCharFormat& format = charFormat();
        if (!current_.runs.isEmpty()) {
            RtfRun& last = current_.runs.last();
            if (!last.format.isImageFormat() && last.format == format) {
                last.text.append(s);
                return;
            }
        }
        current_.runs.append({s, format});
    }

    const SingleByteCodePage* pageOfCharset(int charset) const
    {
        const int cp = codePageOfCharset(charset);
        if (cp == 0)
            return documentPage_;
        const SingleByteCodePage* page = SingleByteCodePage::forNumber(cp);
        return page ? page : documentPage_;
    }

    const FontEntry* font(int index) const
    {
        const auto it = fonts_.constFind(index < 0 ? defaultFont_ : index);
        return it == fonts_.constEnd() ? nullptr : &it.value();
    }

    const SingleByteCodePage* currentPage() const
    {
        const FontEntry* f = font(stack_.back().chr.font);
        return f ? pageOfCharset(f->charset) : documentPage_;
    }

    const SingleByteCodePage* fontPage() const { return pageOfCharset(pendingFont_.charset); }

    QColor color(int index) const { return index > 0 && index < colors_.size() ? colors_[index] : QColor(); }

    const QTextCharFormat& charFormat()
    {
        const CharState& chr = top().chr;
        if (formatValid_ && chr == formatState_)
            return format_;
        QTextCharFormat f;
        if (const FontEntry* entry = font(chr.font); entry && !entry->name.isEmpty())
            f.setFontFamilies(QStringList{entry->name});
        f.setFontPointSize(chr.halfPoints / 2.0);
        f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(chr.italic);
        f.setUnderlineStyle(chr.underline);
        f.setFontStrikeOut(chr.strike);
        if (const QColor c = color(chr.foreground); c.isValid())
            f.setForeground(c);
        if (const QColor c = color(chr.background); c.isValid())
            f.setBackground(c);
        if (chr.verticalAlignment != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(chr.verticalAlignment);
        if (chr.capitalization != QFont::MixedCase)
            f.setFontCapitalization(chr.capitalization);
        format_ = f;
        formatState_ = chr;
        formatValid_ = true;
        return format_;
    }

    QTextBlockFormat blockFormat() const
    {
        const ParaState& para = stack_.back().para;
        QTextBlockFormat f;
        f.setAlignment(para.alignment);
        if (para.firstIndent != 0)
            f.setTextIndent(RtfUnits::twipsToPixels(para.firstIndent));
        if (para.leftIndent != 0)
            f.setLeftMargin(RtfUnits::twipsToPixels(para.leftIndent));
        if (para.rightIndent != 0)
            f.setRightMargin(RtfUnits::twipsToPixels(para.rightIndent));
        if (para.spaceBefore != 0)
            f.setTopMargin(RtfUnits::twipsToPixels(para.spaceBefore));
        if (para.spaceAfter != 0)
            f.setBottomMargin(RtfUnits::twipsToPixels(para.spaceAfter));
        if (para.lineSpacing != 0) {
            if (para.lineMultiple && para.lineSpacing > 0)
                f.setLineHeight(para.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
            else if (!para.lineMultiple && para.lineSpacing > 0)
                f.setLineHeight(RtfUnits::twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
            else if (!para.lineMultiple)
                f.setLineHeight(RtfUnits::twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
        }
        if (para.pageBreakBefore || pageBreakPending_)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (!para.tabs.isEmpty())
            f.setTabPositions(para.tabs);
        return f;
    }

    RtfParagraph takeParagraph()
    {
        RtfParagraph paragraph;
        paragraph.blockFormat = blockFormat();
        paragraph.markFormat = charFormat();
        paragraph.runs = std::move(current_.runs);
        for (RtfRun& run : paragraph.runs)
            repairSurrogates(run.text);
        current_ = RtfParagraph{};
        pageBreakPending_ = false;
        if (++paragraphCount_ > limits_.maxParagraphs)
            fail(QStringLiteral("Fisierul RTF are prea multe paragrafe."));
        return paragraph;
    }

    bool rowOpen() const { return !rowCells_.isEmpty() || !cellParagraphs_.isEmpty(); }

    void endParagraph()
    {
        const bool inTable = top().para.inTable || rowOpen();
        RtfParagraph paragraph = takeParagraph();
        if (inTable) {
            cellParagraphs_.append(std::move(paragraph));
        } else {
            closeOpenRow();
            builder_.addParagraph(paragraph);
        }
    }

    void endCell()
    {
        cellParagraphs_.append(takeParagraph());
        if (rowCells_.size() >= limits_.maxTableColumns)
            rowCells_.last().append(cellParagraphs_);
        else
            rowCells_.append(cellParagraphs_);
        cellParagraphs_.clear();
    }

    void endRow()
    {
        if (!current_.isEmpty())
            endCell();
        closeOpenRow();
    }

    void closeOpenRow()
    {
        if (!cellParagraphs_.isEmpty()) {
            rowCells_.append(cellParagraphs_);
            cellParagraphs_.clear();
        }
        if (!rowCells_.isEmpty()) {
            builder_.addRow(RtfRow{rowDef_, rowCells_});
            rowCells_.clear();
        }
    }

    void commitFont()
    {
        if (!hasPendingFont_)
            return;
        hasPendingFont_ = false;
        const QString name = pendingFont_.name.trimmed();
        if (name.isEmpty() || (fonts_.size() >= limits_.maxFonts && !fonts_.contains(pendingFontIndex_)))
            return;
        fonts_.insert(pendingFontIndex_, FontEntry{name, pendingFont_.charset});
        formatValid_ = false;
    }

    void commitColor()
    {
        if (colors_.size() < limits_.maxColors)
            colors_.append(colorHasComponents_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorHasComponents_ = false;
        formatValid_ = false;
    }

    void finishPicture()
    {
        Picture picture = std::move(picture_);
        picture_ = Picture{};
        if (picture.kind != Picture::Png && picture.kind != Picture::Jpeg)
            return;
        if (stack_.empty() || top().dest != Destination::Text || top().chr.hidden)
            return;
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.kind == Picture::Png ? "png" : "jpeg");
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return;
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > limits_.maxImagePixels || imagePixels_ + pixels > limits_.maxTotalImagePixels)
            return;
        const QImage image = reader.read();
        if (image.isNull())
            return;
        imagePixels_ += pixels;

        // The goal size is the picture's size on paper before scaling; without one the bitmap's own size counts.
        const int baseWidth = picture.goalWidth > 0 ? picture.goalWidth : image.width() * RtfUnits::kTwipsPerPixel;
        const int baseHeight =
            picture.goalHeight > 0 ? picture.goalHeight : image.height() * RtfUnits::kTwipsPerPixel;
        const qreal width = RtfUnits::twipsToPixels(baseWidth) * picture.scaleX / 100.0;
        const qreal height = RtfUnits::twipsToPixels(baseHeight) * picture.scaleY / 100.0;

        const QString name = QStringLiteral("rtf-image-%1").arg(++imageCount_);
        document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(std::clamp<qreal>(width, 1, kMaxImagePixelsWide));
        format.setHeight(std::clamp<qreal>(height, 1, kMaxImagePixelsWide));
        current_.runs.append({QString(QChar::ObjectReplacementCharacter), format});
    }

    void endDocument()
    {
        // A last paragraph without \par, or a file cut short, still shows what it had, formatted as the
        // outermost group left it.
        if (!current_.isEmpty() && paragraphCount_ < limits_.maxParagraphs) {
            if (stack_.empty())
                stack_.push_back(outerState_);
            endParagraph();
        }
        closeOpenRow();
        builder_.finish();
        if (builder_.tableTruncated())
            fail(QStringLiteral("Un tabel din fisierul RTF este prea mare."));
    }

    const RtfReader::Limits& limits_;
    QTextDocument* document_;
    RtfDocumentBuilder builder_;
    RtfTokenizer* tokenizer_ = nullptr;
    QString error_;

    std::vector<GroupState> stack_;
    GroupState outerState_;
    qsizetype skippedDepth_ = 0;
    int unicodeSkipLeft_ = 0;
    bool ignorableNext_ = false;

    const SingleByteCodePage* documentPage_ = nullptr;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    FontEntry pendingFont_;
    int pendingFontIndex_ = 0;
    bool hasPendingFont_ = false;
    QList<QColor> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorHasComponents_ = false;

    QTextCharFormat format_;
    CharState formatState_;
    bool formatValid_ = false;

    RtfParagraph current_;
    bool pageBreakPending_ = false;
    int paragraphCount_ = 0;

    RtfRowDef rowDef_;
    RtfCellDef cellDef_;
    bool cellBorder_ = false;
    QList<QList<RtfParagraph>> rowCells_;
    QList<RtfParagraph> cellParagraphs_;

    Picture picture_;
    qint64 imagePixels_ = 0;
    int imageCount_ = 0;
};

} // namespace

bool RtfReader::isRtf(QByteArrayView data)
{
    qsizetype i = 0;
    // A byte order mark or blank lines before the group are tolerated.
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument* document)
{
    error_.clear();
    document->clear();
    if (rtf.size() > limits_.maxInputBytes) {
        error_ = QStringLiteral("Fisierul RTF este prea mare.");
        return false;
    }
    if (!isRtf(rtf)) {
        error_ = QStringLiteral("Fisierul nu este in format RTF.");
        return false;
    }
    // Undo steps for a whole file would only cost memory; loading replaces the content anyway.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    Parser parser(limits_, defaultCodePage_, document);
    error_ = parser.parse(rtf.sliced(rtf.indexOf('{')));
    document->setUndoRedoEnabled(undo);
    return error_.isEmpty();
}

bool RtfReader::readFile(const QString& fileName, QTextDocument* document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(fileName, file.errorString());
        return false;
    }
    if (file.size() > limits_.maxInputBytes) {
        error_ = QStringLiteral("Fisierul RTF este prea mare.");
        return false;
    }
    const QByteArray data = file.readAll();
    return read(data, document);
}
