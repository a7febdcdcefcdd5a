/*
 * Turns RTF bytes into a QTextDocument. RtfTokenizer splits the input into tokens, and a Parser
 * keeps a stack of per-group character, paragraph and destination state. Each token changes that
 * state, adds text to the pending paragraph, or feeds the font table, colour table or picture
 * being read. Finished paragraphs go to RtfDocumentBuilder directly, or are first gathered into
 * cells and rows when they belong to a table. Counts and sizes the file controls are checked
 * against RtfReader::Limits, and the first limit broken stops reading with an error message.
 */
#include "RtfReader.h"

#include "RtfContent.h"
#include "RtfDocumentBuilder.h"
#include "RtfKeyword.h"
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
#include <optional>
#include <utility>
#include <vector>

namespace {

// Bounds for values a file states, so that no number can ask for an absurd layout.
constexpr int kMaxTwips = 31680; // 22 inches, the largest page RTF allows
// Upper clamp, in twips, for \cellx edges and picture goal sizes; it is looser than kMaxTwips. For
// pictures the pixel size is capped again by kMaxImagePixelsWide.
constexpr int kMaxCellEdge = 1 << 20;
constexpr int kMaxHalfPoints = 3276; // 1638 pt, the largest size Word takes
// \fs counts half points, so 24 is 12 pt. It is also used when \fs has no parameter or a value
// that is not positive.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxUnicodeSkip = 16;
// Cap in pixels on each side of an inserted image's display size.
constexpr qreal kMaxImagePixelsWide = 20000;

// Where a group's content goes. Text builds paragraphs; FontTable and ColorTable fill their
// tables; Picture collects image bytes; Skip drops everything. UnicodeFallback drops text and
// escaped characters but still applies formatting words.
enum class Destination { Text, FontTable, ColorTable, Picture, Skip, UnicodeFallback };

// Character formatting of one group. It is compared with == so that charFormat can reuse the
// QTextCharFormat it built last.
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

// Paragraph properties kept in twips as the file states them, after clamping. blockFormat converts
// them to pixels.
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
    // Type of the next \tx stop only; each \tx resets it to LeftTab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// Copied whole when a group opens and dropped when it closes, which is how formatting reverts at a
// closing brace.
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

// The one \pict being read. It lives outside the group stack so that it survives the nested groups
// inside the picture until its own group closes.
struct Picture {
    enum Kind { None, Png, Jpeg, Other };
    Kind kind = None;
    QByteArray data;
    // -1 when no half byte is waiting. Hex digits arrive in pairs that may be split across Text
    // tokens.
    int pendingNibble = -1;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    // Stack size at the \pict word; the picture is finished once the stack shrinks below this.
    size_t depth = 0; // group depth of the \pict
};

// Maps an \fcharset number to a single-byte code page number, used to decode that font's bytes.
// Charsets not listed, 0 included, return 0, which callers read as the document's code page.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's code page
    }
}

// Filters characters before they enter a paragraph or a font name. Tab and line separator pass;
// control characters and the characters QTextDocument uses for its own structure do not.
bool isShowable(char16_t c) {
    if (c == u'\t' || c == QChar::LineSeparator)
        return true;
    // Drops the control ranges U+0000–U+001F and U+007F–U+009F; tab was already accepted above.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    // Characters QTextDocument keeps for its own structure: paragraph and frame marks, object placeholders.
    if (c == QChar::ParagraphSeparator || (c >= 0xFDD0 && c <= 0xFDEF) || c == QChar::ObjectReplacementCharacter)
        return false;
    // U+FFFE and U+FFFF are Unicode noncharacters.
    return c != 0xFFFE && c != 0xFFFF;
}

// \u escapes may leave half a surrogate pair; the text layout gets a replacement character instead.
void repairSurrogates(QString& text) {
    // A valid high-low pair is stepped over as one unit; any other surrogate becomes U+FFFD. For
    // high, low, low the first two stay and the third is replaced. A high surrogate at the very
    // end is replaced too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

// Does one pass over the tokens. It owns the group stack, the font and colour tables, the pending
// paragraph, table row and picture, and it hands finished content to builder_. tokenizer_ points
// at parse's local tokenizer, so it is valid only while parse runs.
class Parser {
public:
    Parser(const RtfReader::Limits& limits, int defaultCodePage, QTextDocument* document)
        : limits_(limits), document_(document),
          builder_(document, limits.maxTableColumns, limits.maxTableCells, limits.maxLayoutHeight) {
        // An unknown default code page falls back to windows-1250, so documentPage_ always points
        // at a page. Later \ansicpg words replace it only with a page that was found.
        documentPage_ = SingleByteCodePage::forNumber(defaultCodePage);
        if (!documentPage_)
            documentPage_ = &SingleByteCodePage::windows1250();
    }

    // Dispatches tokens until End, an error, or the close of the outermost group; then endDocument
    // flushes whatever is still pending. Returns the first error, or an empty string on success.
    QString parse(QByteArrayView data) {
        RtfTokenizer tokenizer(data);
        tokenizer_ = &tokenizer;
        // The stack is also empty before the first brace, so this flag tells that state apart from
        // the end of the outermost group.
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
    // An empty stack counts as skipping, so tokens outside any group are ignored.
    bool skipping() const { return stack_.empty() || stack_.back().dest == Destination::Skip; }

    // Keeps only the first message; parse's loop stops at its next check.
    void fail(const QString& message) {
        if (error_.isEmpty())
            error_ = message;
    }

    void openGroup() {
        unicodeSkipLeft_ = 0;
        ignorableNext_ = false;
        // The depth limit counts stacked and skipped groups together. Example: with maxGroupDepth
        // 100, 60 stacked and 40 skipped, the next brace fails.
        if (qsizetype(stack_.size()) + skippedDepth_ >= limits_.maxGroupDepth) {
            fail(QStringLiteral("Fisierul RTF are prea multe niveluri de acolade."));
            return;
        }
        // Inside a skipped group only a counter grows, so skipped content costs no stack entries
        // and no state copies.
        if (!stack_.empty() && skipping()) {
            ++skippedDepth_;
            return;
        }
        // A new group inherits a copy of its parent's state; the first group starts from defaults.
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
    }

    void closeGroup() {
        unicodeSkipLeft_ = 0;
        ignorableNext_ = false;
        // Skipped braces are unwound first, matching the opens that openGroup counted.
        if (skippedDepth_ > 0) {
            --skippedDepth_;
            return;
        }
        if (stack_.empty())
            return;
        const Destination closed = stack_.back().dest;
        // Saves the outermost state so endDocument can still format a trailing paragraph after the
        // stack has emptied.
        if (stack_.size() == 1)
            outerState_ = stack_.back();
        stack_.pop_back();
        // Closing the font table commits a last font whose name had no semicolon.
        if (closed == Destination::FontTable)
            commitFont();
        // Fires when the group holding \pict closes, not when a nested group inside the picture
        // does, since those only return the stack to the \pict size. The image is then placed
        // using the enclosing group's state.
        if (picture_.kind != Picture::None && stack_.size() < picture_.depth)
            finishPicture();
    }

    void controlWord(const RtfToken& token) {
        const RtfKeyword kw = rtfKeyword(token.word);
        // \bin is handled before any skip check because its byte count must be consumed even
        // inside skipped groups. Otherwise the raw bytes would be read as RTF.
        if (kw == RtfKeyword::Bin) {
            binary(token);
            return;
        }
        if (skipping())
            return;
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        // The \* flag applies only to the word that comes right after it.
        const bool ignorable = std::exchange(ignorableNext_, false);
        GroupState& group = top();
        // Known never-shown destinations, and unknown words marked by \*, turn the rest of the
        // current group into Skip.
        if (kw == RtfKeyword::Skip || (kw == RtfKeyword::Unknown && ignorable)) {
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
            // Each \f starts a new entry, committing the previous one first, so that entries with
            // no semicolon between them do not merge.
            if (kw == RtfKeyword::F) {
                commitFont();
                pendingFont_ = FontEntry{};
                pendingFontIndex_ = p;
                hasPendingFont_ = true;
            } else if (kw == RtfKeyword::Fcharset) {
                pendingFont_.charset = p;
            } else if (kw == RtfKeyword::U) {
                unicode(p);
            }
            break;
        case Destination::ColorTable:
            if (kw == RtfKeyword::Red || kw == RtfKeyword::Green || kw == RtfKeyword::Blue) {
                // Each component is clamped to 0..255 and held until the next semicolon commits
                // the entry.
                const int v = std::clamp(p, 0, 255);
                (kw == RtfKeyword::Red ? red_ : kw == RtfKeyword::Green ? green_ : blue_) = v;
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

    void textWord(RtfKeyword kw, bool has, int p) {
        GroupState& g = top();
        CharState& chr = g.chr;
        ParaState& para = g.para;
        // Follows RTF toggles: no parameter or any nonzero value switches on, and 0 switches off,
        // so \b0 ends bold.
        const bool on = !has || p != 0;
        switch (kw) {
        case RtfKeyword::Ansicpg:
            if (const SingleByteCodePage* page = SingleByteCodePage::forNumber(p))
                documentPage_ = page;
            break;
        case RtfKeyword::Deff:
            defaultFont_ = p;
            break;
        case RtfKeyword::Uc:
            g.unicodeSkip = std::clamp(p, 0, kMaxUnicodeSkip);
            break;
        case RtfKeyword::U:
            unicode(p);
            break;
        case RtfKeyword::Fonttbl:
            g.dest = Destination::FontTable;
            break;
        case RtfKeyword::Colortbl:
            g.dest = Destination::ColorTable;
            // A new colour table replaces the old one. The cached format is invalidated because
            // its colours came from the old indices.
            colors_.clear();
            formatValid_ = false;
            break;
        case RtfKeyword::Pict:
            g.dest = Destination::Picture;
            // kind starts as Other, so a picture with no PNG or JPEG blip word is collected and
            // then discarded by finishPicture.
            picture_ = Picture{};
            picture_.kind = Picture::Other;
            picture_.depth = stack_.size();
            break;
        case RtfKeyword::Upr:
            g.dest = Destination::UnicodeFallback;
            break;
        case RtfKeyword::Ud:
            g.dest = Destination::Text;
            break;
        case RtfKeyword::F:
            // -1 is kept for the default font, so negative numbers become 0.
            chr.font = std::max(p, 0);
            break;
        case RtfKeyword::Plain:
            // Also resets the font to -1, the \deff font.
            chr = CharState{};
            break;
        case RtfKeyword::B:
            chr.bold = on;
            break;
        case RtfKeyword::I:
            chr.italic = on;
            break;
        case RtfKeyword::Ul:
            chr.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Ulnone:
            chr.underline = QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Uld:
            chr.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Uldash:
            chr.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Uldashd:
            chr.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Uldashdd:
            chr.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Ulwave:
            chr.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
            break;
        case RtfKeyword::Strike:
            chr.strike = on;
            break;
        case RtfKeyword::V:
            chr.hidden = on;
            break;
        case RtfKeyword::Fs:
            // \fs40 gives 20 pt; \fs99999 is capped at 3276 half points; \fs or \fs0 gives 12 pt.
            chr.halfPoints = (has && p > 0) ? std::min(p, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case RtfKeyword::Cf:
            chr.foreground = std::max(p, 0);
            break;
        case RtfKeyword::Cb:
            chr.background = std::max(p, 0);
            break;
        case RtfKeyword::Super:
            chr.verticalAlignment = QTextCharFormat::AlignSuperScript;
            break;
        case RtfKeyword::Sub:
            chr.verticalAlignment = QTextCharFormat::AlignSubScript;
            break;
        case RtfKeyword::Nosupersub:
            chr.verticalAlignment = QTextCharFormat::AlignNormal;
            break;
        case RtfKeyword::Caps:
            chr.capitalization = on ? QFont::AllUppercase : QFont::MixedCase;
            break;
        case RtfKeyword::Scaps:
            chr.capitalization = on ? QFont::SmallCaps : QFont::MixedCase;
            break;

        case RtfKeyword::Pard:
            para = ParaState{};
            break;
        case RtfKeyword::Ql:
            para.alignment = Qt::AlignLeft;
            break;
        case RtfKeyword::Qc:
            para.alignment = Qt::AlignHCenter;
            break;
        case RtfKeyword::Qr:
            para.alignment = Qt::AlignRight;
            break;
        case RtfKeyword::Qj:
            para.alignment = Qt::AlignJustify;
            break;
        case RtfKeyword::Fi:
            // Indents may be negative, up to a page width either way.
            para.firstIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
            break;
        case RtfKeyword::Li:
            para.leftIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
            break;
        case RtfKeyword::Ri:
            para.rightIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
            break;
        case RtfKeyword::Sb:
            // Paragraph spacing is never negative.
            para.spaceBefore = std::clamp(p, 0, kMaxTwips);
            break;
        case RtfKeyword::Sa:
            para.spaceAfter = std::clamp(p, 0, kMaxTwips);
            break;
        case RtfKeyword::Sl:
            // The sign matters: blockFormat treats a positive value as a minimum height and a
            // negative one as an exact height.
            para.lineSpacing = std::clamp(p, -kMaxTwips, kMaxTwips);
            break;
        case RtfKeyword::Slmult:
            para.lineMultiple = on;
            break;
        case RtfKeyword::Pagebb:
            para.pageBreakBefore = on;
            break;
        case RtfKeyword::Intbl:
            para.inTable = on;
            break;
        case RtfKeyword::Itap:
            // Only zero versus nonzero matters, because nesting depth is not tracked. Nested cells
            // become tabs and nested rows become line breaks.
            para.inTable = p > 0;
            break;
        case RtfKeyword::Tqr:
            para.nextTabType = QTextOption::RightTab;
            break;
        case RtfKeyword::Tqc:
            para.nextTabType = QTextOption::CenterTab;
            break;
        case RtfKeyword::Tqdec:
            para.nextTabType = QTextOption::DelimiterTab;
            break;
        case RtfKeyword::Tx:
            // Stops beyond maxTableColumns are dropped, but the tab type still resets. Decimal
            // tabs align on '.'.
            if (para.tabs.size() < limits_.maxTableColumns) {
                const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
                para.tabs.append(QTextOption::Tab(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)),
                                                  para.nextTabType, delimiter));
            }
            para.nextTabType = QTextOption::LeftTab;
            break;

        case RtfKeyword::Par:
        case RtfKeyword::Sect:
            endParagraph();
            break;
        // Ends a non-empty paragraph so the break falls before the next one. An empty paragraph is
        // left open and takes the break itself when it ends.
        case RtfKeyword::Page:
            if (!current_.isEmpty())
                endParagraph();
            pageBreakPending_ = true;
            break;
        case RtfKeyword::Line:
            appendChar(QChar::LineSeparator);
            break;
        case RtfKeyword::Tab:
        case RtfKeyword::Nestcell:
            appendChar(u'\t');
            break;
        case RtfKeyword::Nestrow:
            appendChar(QChar::LineSeparator);
            break;
        case RtfKeyword::Emdash:
            appendChar(0x2014);
            break;
        case RtfKeyword::Endash:
            appendChar(0x2013);
            break;
        case RtfKeyword::Bullet:
            appendChar(0x2022);
            break;
        case RtfKeyword::Lquote:
            appendChar(0x2018);
            break;
        case RtfKeyword::Rquote:
            appendChar(0x2019);
            break;
        case RtfKeyword::Ldblquote:
            appendChar(0x201C);
            break;
        case RtfKeyword::Rdblquote:
            appendChar(0x201D);
            break;
        case RtfKeyword::Emspace:
            appendChar(0x2003);
            break;
        case RtfKeyword::Enspace:
            appendChar(0x2002);
            break;
        case RtfKeyword::Qmspace:
            appendChar(0x2005);
            break;
        case RtfKeyword::Zwj:
            appendChar(0x200D);
            break;
        case RtfKeyword::Zwnj:
            appendChar(0x200C);
            break;
        case RtfKeyword::Cell:
            endCell();
            break;
        case RtfKeyword::Row:
            endRow();
            break;

        case RtfKeyword::Trowd:
            // Starts a fresh row definition; the cell definitions that follow, up to \row, fill
            // it.
            rowDef_ = RtfRowDef{};
            cellDef_ = RtfCellDef{};
            cellBorder_ = false;
            break;
        case RtfKeyword::Trleft:
            rowDef_.left = std::clamp(p, -kMaxTwips, kMaxTwips);
            break;
        case RtfKeyword::Trql:
            rowDef_.alignment = Qt::AlignLeft;
            break;
        case RtfKeyword::Trqc:
            rowDef_.alignment = Qt::AlignHCenter;
            break;
        case RtfKeyword::Trqr:
            rowDef_.alignment = Qt::AlignRight;
            break;
        case RtfKeyword::Cellx:
            // Closes the cell definition collected since the previous \cellx, with its right edge.
            // Definitions past maxTableColumns are dropped, and the next cell starts from
            // defaults.
            cellDef_.right = std::clamp(p, -kMaxTwips, kMaxCellEdge);
            if (rowDef_.cells.size() < limits_.maxTableColumns)
                rowDef_.cells.append(cellDef_);
            cellDef_ = RtfCellDef{};
            cellBorder_ = false;
            break;
        case RtfKeyword::Clmgf:
            cellDef_.mergedWithPrevious = false;
            break;
        case RtfKeyword::Clmrg:
            cellDef_.mergedWithPrevious = true;
            break;
        case RtfKeyword::Clvmgf:
            cellDef_.startsVerticalMerge = true;
            break;
        case RtfKeyword::Clvmrg:
            cellDef_.mergedWithAbove = true;
            break;
        case RtfKeyword::Clbrdr:
            // Border words mark a cell only after a \clbrdr side word. A paragraph border word
            // switches that off, so \brdrs after \brdrb does not mark the cell.
            cellBorder_ = true;
            break;
        case RtfKeyword::ParaBorder:
            cellBorder_ = false;
            break;
        case RtfKeyword::BorderOn:
            if (cellBorder_)
                cellDef_.hasBorder = true;
            break;
        case RtfKeyword::Brdrw:
            if (cellBorder_)
                cellDef_.borderWidth = std::max(cellDef_.borderWidth, std::clamp(p, 0, 255));
            break;
        case RtfKeyword::Brdrcf:
            if (cellBorder_)
                cellDef_.borderColor = color(p);
            break;
        case RtfKeyword::Clpadl:
            cellDef_.format.setLeftPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case RtfKeyword::Clpadt:
            cellDef_.format.setTopPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case RtfKeyword::Clpadr:
            cellDef_.format.setRightPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case RtfKeyword::Clpadb:
            cellDef_.format.setBottomPadding(RtfUnits::twipsToPixels(std::clamp(p, 0, kMaxTwips)));
            break;
        case RtfKeyword::Clcbpat:
            // Invalid colours, such as index 0, leave the cell's background unset.
            if (const QColor c = color(p); c.isValid())
                cellDef_.format.setBackground(c);
            break;
        case RtfKeyword::Clvertalt:
            cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignTop);
            break;
        case RtfKeyword::Clvertalc:
            cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            break;
        case RtfKeyword::Clvertalb:
            cellDef_.format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            break;
        default:
            break;
        }
    }

    void pictureWord(RtfKeyword kw, int p) {
        // Goal sizes are clamped; scales are percentages from 1 to 10000, and 0 or a negative
        // value means 100.
        const int twips = std::clamp(p, 0, kMaxCellEdge);
        switch (kw) {
        case RtfKeyword::Pngblip:
            picture_.kind = Picture::Png;
            break;
        case RtfKeyword::Jpegblip:
            picture_.kind = Picture::Jpeg;
            break;
        case RtfKeyword::OtherBlip:
            picture_.kind = Picture::Other;
            break;
        case RtfKeyword::Picwgoal:
            picture_.goalWidth = twips;
            break;
        case RtfKeyword::Pichgoal:
            picture_.goalHeight = twips;
            break;
        case RtfKeyword::Picscalex:
            picture_.scaleX = p > 0 ? std::min(p, 10000) : 100;
            break;
        case RtfKeyword::Picscaley:
            picture_.scaleY = p > 0 ? std::min(p, 10000) : 100;
            break;
        default:
            break;
        }
    }

    void binary(const RtfToken& token) {
        // takeBinary runs first, so the stated byte count is consumed wherever the bytes end up; a
        // missing parameter reads zero bytes. The data is kept only inside a picture.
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

    void controlSymbol(char symbol) {
        if (skipping())
            return;
        // \* only sets the flag; it does not count as a fallback character.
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
        case '}':
            appendChar(char16_t(symbol));
            break;
        case '~':
            appendChar(0x00A0);
            break;
        case '-':
            appendChar(0x00AD);
            break;
        case '_':
            appendChar(0x2011);
            break;
        // A backslash before a raw line break ends a paragraph in text.
        case '\n':
        case '\r':
            if (top().dest == Destination::Text)
                endParagraph();
            break;
        default:
            break;
        }
    }

    void hexByte(int value) {
        if (skipping())
            return;
        if (unicodeSkipLeft_ > 0) {
            --unicodeSkipLeft_;
            return;
        }
        ignorableNext_ = false;
        // Negative values from the tokenizer are dropped. Others are decoded through the current
        // font's code page.
        if (value < 0)
            return;
        appendChar(currentPage()->toUnicode(static_cast<unsigned char>(value)));
    }

    void unicode(int value) {
        const int code = value < 0 ? value + 65536 : value;
        appendChar(char16_t(code & 0xFFFF));
        unicodeSkipLeft_ = top().unicodeSkip;
    }

    void text(QByteArrayView bytes) {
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
            // Each byte maps through a single code page; characters that isShowable rejects, such
            // as control bytes, disappear.
            for (const char b : bytes) {
                const char16_t c = page->toUnicode(static_cast<unsigned char>(b));
                if (isShowable(c))
                    s.append(QChar(c));
            }
            appendString(s);
            break;
        }
        case Destination::FontTable:
            // ';' ends a font entry. Other bytes go to the pending name, decoded with that font's
            // own charset.
            for (const char b : bytes) {
                if (b == ';')
                    commitFont();
                else
                    appendChar(fontPage()->toUnicode(static_cast<unsigned char>(b)));
            }
            break;
        case Destination::ColorTable:
            // Only semicolons matter here, and each one commits the components read since the last
            // one. A leading ';' therefore makes entry 0 the automatic colour.
            for (const char b : bytes) {
                if (b == ';')
                    commitColor();
            }
            break;
        case Destination::Picture:
            for (const char b : bytes) {
                // Digits pair high nibble first, and anything that is not a hex digit is ignored:
                // 'a' then 'F' appends byte 0xAF.
                const int v = (b >= '0' && b <= '9')   ? b - '0'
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
        case Destination::UnicodeFallback:
            break;
        }
    }

    // One character from an escape, in whatever destination is current.
    void appendChar(char16_t c) {
        // In the font table an escaped character joins the pending name if it is printable and the
        // name is under 256 units. In other non-text destinations it is dropped.
        if (stack_.empty())
            return;
        if (top().dest == Destination::FontTable) {
            if (hasPendingFont_ && pendingFont_.name.size() < 256 && c >= 0x20 && isShowable(c))
                pendingFont_.name.append(QChar(c));
            return;
        }
        if (top().dest != Destination::Text || top().chr.hidden || !isShowable(c))
            return;
        appendString(QString(QChar(c)));
    }

    void appendString(QString s) {
        if (s.isEmpty() || top().dest != Destination::Text)
            return;
        // A paragraph never grows past this length; the floor of 1 lets each pass move at least
        // one character.
        const qsizetype maxLength = std::max(1, limits_.maxParagraphLength);
        // Example: max 10, 7 already held, 8 more arrive. 3 fill the paragraph, it ends, and 5
        // start the next. The error check stops the loop once endParagraph hits the paragraph
        // limit.
        while (currentLength_ + s.size() > maxLength && error_.isEmpty()) {
            const qsizetype room = std::max<qsizetype>(0, maxLength - currentLength_);
            appendRun(s.left(room));
            s.remove(0, room);
            endParagraph();
        }
        appendRun(s);
    }

    // Adjacent text with an equal format merges into one run; image runs are never extended.
    void appendRun(const QString& s) {
        if (s.isEmpty())
            return;
        currentLength_ += s.size();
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

    const SingleByteCodePage* pageOfCharset(int charset) const {
        const int cp = codePageOfCharset(charset);
        if (cp == 0)
            return documentPage_;
        const SingleByteCodePage* page = SingleByteCodePage::forNumber(cp);
        return page ? page : documentPage_;
    }

    const FontEntry* font(int index) const {
        // Index -1 means the font named by \deff.
        const auto it = fonts_.constFind(index < 0 ? defaultFont_ : index);
        return it == fonts_.constEnd() ? nullptr : &it.value();
    }

    const SingleByteCodePage* currentPage() const {
        const FontEntry* f = font(stack_.back().chr.font);
        return f ? pageOfCharset(f->charset) : documentPage_;
    }

    const SingleByteCodePage* fontPage() const { return pageOfCharset(pendingFont_.charset); }

    // Index 0 and out-of-range indices give an invalid QColor, which callers treat as "no colour
    // set".
    QColor color(int index) const { return index > 0 && index < colors_.size() ? colors_[index] : QColor(); }

    // Cached: rebuilt only when the character state differs from the last call, or after a font or
    // colour table change cleared formatValid_. The returned reference is the cache itself.
    const QTextCharFormat& charFormat() {
        const CharState& chr = top().chr;
        if (formatValid_ && chr == formatState_)
            return format_;
        QTextCharFormat f;
        if (const FontEntry* entry = font(chr.font); entry && !entry->name.isEmpty())
            f.setFontFamilies(QStringList{entry->name});
        // Half points to points: 24 becomes 12.0.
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

    // Converts twips to pixels and sets only nonzero values, so Qt's defaults stay in place
    // otherwise.
    QTextBlockFormat blockFormat() const {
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
            // With \slmult1 the value is in 240ths of a line, so \sl360\slmult1 gives 150%
            // proportional height. Without it, a positive value is a minimum height and a negative
            // one an exact height.
            if (para.lineMultiple && para.lineSpacing > 0)
                f.setLineHeight(para.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
            else if (!para.lineMultiple && para.lineSpacing > 0)
                f.setLineHeight(RtfUnits::twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
            else if (!para.lineMultiple)
                f.setLineHeight(RtfUnits::twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
        }
        // A pending \page break goes on the paragraph that ends next.
        if (para.pageBreakBefore || pageBreakPending_)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (!para.tabs.isEmpty())
            f.setTabPositions(para.tabs);
        return f;
    }

    // The paragraph read so far, or nothing when it breaks a limit: then reading stops without it.
    std::optional<RtfParagraph> takeParagraph() {
        RtfParagraph paragraph;
        paragraph.blockFormat = blockFormat();
        // Records the character format in force at the paragraph mark.
        paragraph.markFormat = charFormat();
        paragraph.runs = std::move(current_.runs);
        for (RtfRun& run : paragraph.runs)
            repairSurrogates(run.text);
        current_ = RtfParagraph{};
        currentLength_ = 0;
        pageBreakPending_ = false;
        // Once the count passes the limit, the paragraph is discarded and reading stops.
        if (++paragraphCount_ > limits_.maxParagraphs) {
            fail(QStringLiteral("Fisierul RTF are prea multe paragrafe."));
            return std::nullopt;
        }
        return paragraph;
    }

    bool rowOpen() const { return !rowCells_.isEmpty() || !cellParagraphs_.isEmpty(); }

    void endParagraph() {
        // A paragraph goes into the table when its state says \intbl or a row has already begun.
        const bool inTable = top().para.inTable || rowOpen();
        std::optional<RtfParagraph> paragraph = takeParagraph();
        if (!paragraph)
            return;
        if (inTable) {
            cellParagraphs_.append(std::move(*paragraph));
        } else {
            // A paragraph outside the table first flushes any unfinished row, so the row lands
            // before the text that follows it.
            closeOpenRow();
            builder_.addParagraph(*paragraph);
            checkBuilder();
        }
    }

    void endCell() {
        if (std::optional<RtfParagraph> paragraph = takeParagraph())
            cellParagraphs_.append(std::move(*paragraph));
        // Cells past maxTableColumns add their paragraphs to the last cell, so the text is kept
        // while the row stays within the column limit.
        if (rowCells_.size() >= limits_.maxTableColumns)
            rowCells_.last().append(cellParagraphs_);
        else
            rowCells_.append(cellParagraphs_);
        cellParagraphs_.clear();
    }

    void endRow() {
        // Text after the last \cell becomes one more cell; an empty pending paragraph does not.
        if (!current_.isEmpty())
            endCell();
        closeOpenRow();
    }

    void closeOpenRow() {
        if (!cellParagraphs_.isEmpty()) {
            rowCells_.append(cellParagraphs_);
            cellParagraphs_.clear();
        }
        if (!rowCells_.isEmpty()) {
            // The row goes out with the definition current at this moment.
            builder_.addRow(RtfRow{rowDef_, rowCells_});
            rowCells_.clear();
        }
    }

    void checkBuilder() {
        if (builder_.tableTruncated())
            fail(QStringLiteral("Un tabel din fisierul RTF este prea mare."));
        if (builder_.layoutExceeded())
            fail(QStringLiteral("Fisierul RTF are prea mult text pentru a fi afisat."));
    }

    void commitFont() {
        if (!hasPendingFont_)
            return;
        hasPendingFont_ = false;
        const QString name = pendingFont_.name.trimmed();
        // Entries with empty names are dropped. Once maxFonts entries exist, only indices already
        // present may be redefined.
        if (name.isEmpty() || (fonts_.size() >= limits_.maxFonts && !fonts_.contains(pendingFontIndex_)))
            return;
        fonts_.insert(pendingFontIndex_, FontEntry{name, pendingFont_.charset});
        // Cached formats may name this font, so the cache is invalidated.
        formatValid_ = false;
    }

    void commitColor() {
        // Past maxColors, entries are not stored, so their indices give no colour.
        if (colors_.size() < limits_.maxColors)
            colors_.append(colorHasComponents_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorHasComponents_ = false;
        formatValid_ = false;
    }

    void finishPicture() {
        Picture picture = std::move(picture_);
        picture_ = Picture{};
        // Only PNG and JPEG are decoded, and only where text would be shown.
        if (picture.kind != Picture::Png && picture.kind != Picture::Jpeg)
            return;
        if (stack_.empty() || top().dest != Destination::Text || top().chr.hidden)
            return;
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.kind == Picture::Png ? "png" : "jpeg");
        // The size comes from the image header before decoding, so images over the per-image or
        // total pixel limit are refused without decoding them.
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

        // The goal size is the picture's size on paper before scaling. Without one the bitmap's own size counts;
        // with only one side given, the other keeps the bitmap's proportions.
        qreal baseWidth = RtfUnits::twipsToPixels(picture.goalWidth);
        qreal baseHeight = RtfUnits::twipsToPixels(picture.goalHeight);
        if (baseWidth <= 0 && baseHeight <= 0) {
            baseWidth = image.width();
            baseHeight = image.height();
        } else if (baseWidth <= 0) {
            // Example: a 100 px goal height on a 400×200 bitmap gives a width of 200 px.
            baseWidth = baseHeight * image.width() / image.height();
        } else if (baseHeight <= 0) {
            baseHeight = baseWidth * image.height() / image.width();
        }
        // Scales are percentages: scaleX 50 halves the width.
        const qreal width = baseWidth * picture.scaleX / 100.0;
        const qreal height = baseHeight * picture.scaleY / 100.0;

        // Each image gets a distinct resource name, and the run refers to it by that name.
        const QString name = QStringLiteral("rtf-image-%1").arg(++imageCount_);
        document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(std::clamp<qreal>(width, 1, kMaxImagePixelsWide));
        format.setHeight(std::clamp<qreal>(height, 1, kMaxImagePixelsWide));
        // The image run does not go through appendString, so it adds one to the length but is
        // never split.
        current_.runs.append({QString(QChar::ObjectReplacementCharacter), format});
        ++currentLength_;
    }

    void endDocument() {
        // A last paragraph without \par, or a file cut short, still shows what it had, formatted as the
        // outermost group left it.
        if (!current_.isEmpty()) {
            // After the outermost group has closed, its saved state is pushed back so the
            // paragraph has formatting to use.
            if (stack_.empty())
                stack_.push_back(outerState_);
            endParagraph();
        }
        // Flushes a table row still open at the end, then lets the builder end its table.
        closeOpenRow();
        builder_.finish();
        checkBuilder();
    }

    // A reference: the Limits must outlive the Parser, as RtfReader's own member does.
    const RtfReader::Limits& limits_;
    QTextDocument* document_;
    RtfDocumentBuilder builder_;
    RtfTokenizer* tokenizer_ = nullptr;
    QString error_;

    std::vector<GroupState> stack_;
    GroupState outerState_;
    // Depth of nested groups inside a Skip group, which get no stack entries.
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
    // Counts UTF-16 units of the pending paragraph, images included, against maxParagraphLength.
    qsizetype currentLength_ = 0;
    bool pageBreakPending_ = false;
    int paragraphCount_ = 0;

    RtfRowDef rowDef_;
    RtfCellDef cellDef_;
    bool cellBorder_ = false;
    // Finished cells of the row being read; cellParagraphs_ holds the cell in progress.
    QList<QList<RtfParagraph>> rowCells_;
    QList<RtfParagraph> cellParagraphs_;

    Picture picture_;
    qint64 imagePixels_ = 0;
    int imageCount_ = 0;
};

} // namespace

// Only a UTF-8 byte order mark and whitespace may come before "{\rtf"; nothing after those five
// characters is checked here.
bool RtfReader::isRtf(QByteArrayView data) {
    qsizetype i = 0;
    // A byte order mark or blank lines before the group are tolerated.
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument* document) {
    error_.clear();
    // The document is emptied even when the input is then refused.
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
    // Parsing starts at the first brace, past the byte order mark and whitespace that isRtf
    // allowed.
    error_ = parser.parse(rtf.sliced(rtf.indexOf('{')));
    // The caller's undo setting is restored whatever the outcome.
    document->setUndoRedoEnabled(undo);
    return error_.isEmpty();
}

bool RtfReader::readFile(const QString& fileName, QTextDocument* document) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(fileName, file.errorString());
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > limits_.maxInputBytes) {
        error_ = QStringLiteral("Fisierul RTF este prea mare.");
        return false;
    }
    const QByteArray data = file.readAll();
    // read checks size and signature again and reports its own errors.
    return read(data, document);
}
