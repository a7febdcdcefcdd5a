#pragma once

#include <QByteArrayView>

// The control words the reader acts on, several spellings sharing one meaning where RTF has them.
// clang-format off
enum class RtfKeyword {
    Unknown,
    // document
    Ansicpg, Deff, Uc, U, Bin,
    // destinations
    Fonttbl, Colortbl, Pict, Passthrough, Skip, Upr, Ud,
    // font and colour tables
    F, Fcharset, Red, Green, Blue,
    // pictures
    Pngblip, Jpegblip, OtherBlip, Picwgoal, Pichgoal, Picscalex, Picscaley,
    // character formatting
    Plain, B, I, Ul, Ulnone, Uld, Uldash, Uldashd, Uldashdd, Ulwave, Strike, Fs, Cf, Cb, Super, Sub, Nosupersub, Caps,
    Scaps, V,
    // paragraph formatting
    Pard, Ql, Qc, Qr, Qj, Fi, Li, Ri, Sb, Sa, Sl, Slmult, Pagebb, Intbl, Itap, Tx, Tqr, Tqc, Tqdec,
    // special characters
    Par, Sect, Line, Tab, Page, Cell, Row, Nestcell, Nestrow, Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote,
    Rdblquote, Emspace, Enspace, Qmspace, Zwj, Zwnj,
    // tables
    Trowd, Trleft, Trql, Trqc, Trqr, Cellx, Clmgf, Clmrg, Clvmgf, Clvmrg, Clbrdr, ParaBorder, BorderOn, BorderOff,
    Brdrw, Brdrcf, Clpadl, Clpadt, Clpadr, Clpadb, Clcbpat, Clvertalt, Clvertalc, Clvertalb,
};
// clang-format on

// The keyword for a control word's letters; Unknown for everything else.
RtfKeyword rtfKeyword(QByteArrayView word);
