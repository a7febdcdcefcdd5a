/*
 * Builds, as data, every section a result listing can print. Small helpers assemble literal, blank
 * and value items into plain lines and coefficient lines, and shared line sets serve tests that
 * print alike. testResults() lists every section with its flag position, table, key kind,
 * coefficient test number and two messages. examination() derives the examination listing from it
 * by filtering on flag position and changing a few texts, and manualTest() builds the section of
 * one manually entered test. Each call builds new vectors, so callers may edit what they get.
 */
#include "ListingSections.h"

namespace ListingSections {

namespace {

using F = ValueFormat;

// A literal item: fromLatin1 maps each byte to one character, and position keeps its default of
// -1, so the text prints as it stands.
ListingItem t(const char* text) {
    return {QString::fromLatin1(text)};
}
// A literal run of `count` blanks. It is placed between value items to space their columns, on top
// of any padding the value's format already adds.
ListingItem sp(int count) {
    return {QString(count, QLatin1Char(' '))};
}
// A value item: no text, a detail-row position and its format. Positions count fields of the
// section's row, the same numbering highestPosition() reports.
ListingItem v(int position, ValueFormat format) {
    return {QString(), position, format};
}
// A plain line: category and label stay empty, so isCoefficient() is false.
ListingLine line(std::initializer_list<ListingItem> items) {
    return {items, {}, {}};
}
// No items and no category, so the line is neither a value line nor a coefficient line and carries
// no text.
ListingLine emptyLine() {
    return {};
}
// A coefficient line: no items, and a non-empty category makes isCoefficient() true. The label
// goes with the coefficient of that category for the section's testNumber.
ListingLine coef(const char* category, const char* label) {
    return {{}, QString::fromLatin1(category), QString::fromLatin1(label)};
}

// Shared by RCM1 and RCM2, which differ only in table and coefficient test number (1 and 2). The
// lines read positions 7 to 30 with gaps: 10, 14, 18, 22 and 29 are never read. The "Omise" line
// reads only 13 and 17, so its third column stays empty.
std::vector<ListingLine> rcmLines() {
    // P3 items carry their own trailing blanks, so consecutive P3 values need no sp() between
    // them. A two-digit count is followed by 17 blanks and a three-digit one by 15, which keeps
    // the next column near the same place.
    return {
        line({t("Nr. stimuli ex:  "), v(7, F::N)}),
        line({t("Gresite ex:  "), v(8, F::N)}),
        line({t("Durata ex.(sec.):  "), v(9, F::R2)}),
        line({t("                  VITEZA I     VITEZA II     AUTOTEMPO ")}),
        line({t("Corecte:        "), v(11, F::P3), v(15, F::P3), v(19, F::P3)}),
        line({t("Gresite:         "), v(12, F::P3), v(16, F::P3), v(20, F::P3)}),
        line({t("Omise:          "), v(13, F::P3), v(17, F::P3)}),
        line({t("Timp lucru autotempo(sec.):     "), v(21, F::R2)}),
        line({t("Corecte vig:  "), v(23, F::N)}),
        line({t("Gresite subst.:  "), v(24, F::N), t("   Gresite identif.:  "), v(25, F::N),
              t("   Gresite factor pert.:  "), v(27, F::N)}),
        line({t("Omise vig.:  "), v(26, F::N), t("  Omise factor pert:  "), v(28, F::N)}),
        line({t("abaterea standard:  "), v(30, F::R2)}),
        emptyLine(),
        coef("A3", "   coef. capacitate de invatare:  "),
        coef("A4", "   coef. memorie operanta: "),
        coef("B1", "   coef. eficienta perceptiv motorie: "),
        coef("B5", "   coef. performanta proba: "),
        coef("B4", "   coef. timp reactie util: "),
        coef("C1", "   coef.rezistenta factor perturbator: "),
        coef("C2", "   coef. ritm optim personal: "),
        coef("C4", "   coef. rezistenta presiune timp: "),
        coef("C6", "   coef. inspectie camp perceptiv: "),
        coef("B6", "   coef. autotempo (tempoul): "),
    };
}

// Shared by DM TASTATURA and DM CLASIC (coefficient tests 8 and 9). Each row reads four
// consecutive positions, for the three passes and the whole test: 7–10, 11–14, 15–18 and 19–22.
// Example: a duration of 12.5 prints as "12.50", or "12,50" with a comma locale, which is 5
// characters. R6 adds 9 blanks, and sp(7) brings the gap to 16 before the second pass.
std::vector<ListingLine> dmLines() {
    return {
        line({t("                                  trecerea 1          trecerea 2         trecerea 3          test "
                "integral")}),
        line({t("Durata(s):                        "), v(7, F::R6), sp(7), v(8, F::R6), sp(8), v(9, F::R6), sp(12),
              v(10, F::R6)}),
        line({t("Numar erori:                   "), v(11, F::P3), sp(7), v(12, F::P3), sp(3), v(13, F::P3), sp(10),
              v(14, F::P3)}),
        line({t("Timp eroare(s):            "), v(15, F::R6), sp(8), v(16, F::R6), sp(10), v(17, F::R6), sp(11),
              v(18, F::R6)}),
        line({t("Timp mediu er.(s):       "), v(19, F::R6), sp(8), v(20, F::R6), sp(10), v(21, F::R6), sp(11),
              v(22, F::R6)}),
        emptyLine(),
        coef("A3", "coef. capacitate de invatare:  "),
        coef("B1", "coef. eficienta perceptiv motorie:  "),
        coef("B5", "coef. performanta proba:  "),
        coef("C1", "coef. rezistenta factor perturbator:  "),
    };
}

// Raw and standard scores alternate in the row: odd positions 7 to 17 are raw and even positions 8
// to 18 are standard, six columns each. P5 pads every value, so no sp() is needed. These lines
// hold no coefficient line, matching the testNumber of 0 in both personality sections.
std::vector<ListingLine> personalityLines() {
    return {
        line({t("             1             2              3             4             5              6")}),
        line({t("Brute:   "), v(7, F::P5), v(9, F::P5), v(11, F::P5), v(13, F::P5), v(15, F::P5), v(17, F::P5)}),
        line({t("Stand:   "), v(8, F::P5), v(10, F::P5), v(12, F::P5), v(14, F::P5), v(16, F::P5), v(18, F::P5)}),
    };
}

// Only two coefficient lines and no detail row. The sections that use these lines have no table
// and ListingKey::None, so they show coefficients A1 and A2 of their testNumber, 21 to 26, and
// nothing else.
std::vector<ListingLine> paperPencilLines() {
    return {
        coef("A1", "Coef. operatativitate atentie: "),
        coef("A2", "Coef. eficienta atentie: "),
    };
}

} // namespace

// The aggregate fields follow ListingSection's order: name, title, flagPosition, table, key,
// testNumber, lines, notFound, cannotOpen. The list is not sorted by flag: ANALOGIE and TOLERANTA
// LA STRES, at flags 18 and 19, come after flag 28. Flags 7, 20 and 21 are not used. Among the
// tested sections, testNumber runs 1 to 16 without 13. The two personality sections and TOLERANTA
// LA STRES have testNumber 0 and no coefficient line, which fits coefficient() returning 0 for
// test 0.
std::vector<ListingSection> testResults() {
    // Sections with ListingKey::Code find their row by code and examination date, and
    // ListingKey::Person sections by name, birth date and examination date. The paper-and-pencil
    // sections have ListingKey::None, an empty table and empty messages, since they read no row.
    // Across these sections, highestPosition() reaches 67, RMAV's standard deviation; RNE1 reaches
    // 49.
    return {
        {"RCM1", "               REZULTATE TEST RCM1", 2, "Osprey.dbf", ListingKey::Code, 1, rcmLines(),
         "Nu exista in baza de date RCM1 persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru RCM1"},
        {"RCM2", "               REZULTATE TEST RCM2 ", 3, "Osprey2.dbf", ListingKey::Code, 2, rcmLines(),
         "Nu exista in baza de date RCM2 persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru RCM2"},
        {"TAC-RU",
         "               REZULTATE TEST TAC-RU",
         4,
         "Avocet.dbf",
         ListingKey::Code,
         3,
         {
             line({t("                      corecte     gresite    omise     intarziate     ")}),
             line({t("viteza 1:")}),
             line({t("stimuli:         "), v(7, F::N), sp(18), v(8, F::N), sp(14), v(9, F::N), sp(17), v(10, F::N)}),
             line({t("vigilenta:       "), v(11, F::N), sp(18), v(12, F::N), sp(14), v(13, F::N), sp(17), v(14, F::N)}),
             line({t("                      corecte     gresite    omise     intarziate     ")}),
             line({t("viteza 2:")}),
             line({t("stimuli:         "), v(17, F::N), sp(18), v(18, F::N), sp(14), v(19, F::N), sp(17), v(20, F::N)}),
             line({t("vigilenta:       "), v(21, F::N), sp(18), v(22, F::N), sp(14), v(23, F::N), sp(17), v(24, F::N)}),
             emptyLine(),
             coef("A3", "   coef. capacitate de invatare:  "),
             coef("A2", "   coef. eficienta atentie: "),
             coef("C1", "   coef.rezistenta factor perturbator: "),
             coef("B5", "   coef. performanta proba: "),
             coef("C4", "   coef. rezistenta presiune timp: "),
         },
         "Nu exista in baza de date TAC-RU persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TAC-RU"},
        {"TIM",
         "               REZULTATE TEST TIM",
         5,
         "Bittern.dbf",
         ListingKey::Code,
         4,
         {
             line({t("Nr stimuli:  "), v(7, F::P3)}),
             line({t("Timp total (sec.):  "), v(8, F::R6)}),
             line({t("Nr serii 8 st.:  "), v(9, F::P3), t("   Nr serii un st.: "), v(10, F::P3)}),
             emptyLine(),
             line({t("                         I                        II                       III")}),
             line({t("nr apasari:       "), v(11, F::P3), sp(5), v(13, F::P3), sp(5), v(15, F::P3)}),
             line({t("stimuli:            "), v(12, F::P3), sp(5), v(14, F::P3), sp(5), v(16, F::P3)}),
             emptyLine(),
             coef("A4", "Coef. memorie operanta:  "),
             coef("B5", "Coef. performanta proba:  "),
         },
         "Nu exista in baza de date TIM persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TIM"},
        {"TIMP REACTIE",
         "               REZULTATE TEST TIMP REACTIE ",
         6,
         "Plover.dbf",
         ListingKey::Code,
         5,
         {
             line({t("Nr. stimuli:   "), v(7, F::P3)}),
             line({t("          corecte     gresite    intarziate     omise ")}),
             line({sp(14), v(8, F::N), sp(18), v(9, F::N), sp(18), v(10, F::N), sp(17), v(11, F::N)}),
             line({t("Proc. anticipativ:   "), v(13, F::P3), t("  Proc. normal:     "), v(14, F::P3),
                   t("  Proc. intarziat:     "), v(15, F::P3)}),
             line({t("abaterea standard:  "), v(16, F::R2)}),
             emptyLine(),
             coef("B2", "coef timp reactie simplu:  "),
             coef("B5", "coef. performanta proba:  "),
         },
         "Nu exista in baza de date TIMP REACTIE  persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TIMP REACTIE "},
        {"VIGILENTA",
         "               REZULTATE TEST DE VIGILENTA",
         8,
         "Curlew.dbf",
         ListingKey::Code,
         6,
         {
             line({t("Media globala a timpilor de reactie (ss):  "), v(13, F::N)}),
             line({t("Total corecte = 26   ")}),
             line({t("          corecte       intarziate     omise    gresite     gresite discr.")}),
             line({sp(14), v(7, F::N), sp(18), v(9, F::N), sp(14), v(10, F::N), sp(14), v(11, F::N), sp(14),
                   v(12, F::N)}),
             line({t("abaterea standard:  "), v(15, F::R2)}),
             emptyLine(),
             coef("A2", "coef. eficienta atentie:  "),
             coef("B5", "coef. performanta proba:  "),
             coef("B7", "coef. timp reactie discriminare:  "),
             coef("C3", "coef. vigilenta:  "),
         },
         "Nu exista in baza de date TEST DE VIGILENTA persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TEST DE VIGILENTA"},
        {"RNE1",
         "               REZULTATE TEST RNE1",
         9,
         "Kestrel.dbf",
         ListingKey::Code,
         7,
         {
             line({t("Nr. stimuli:   "), v(7, F::P3)}),
             line({t("Nr. stimuli masina:   "), v(16, F::P3)}),
             line({t("                         treimea 1      treimea 2     treimea 3       total ")}),
             line({t(" stimuli:")}),
             line({t("Medie timp:        "), v(9, F::N), sp(18), v(10, F::N), sp(18), v(11, F::N), sp(17), v(8, F::N)}),
             line({t("Omise:                   "), v(12, F::N), sp(18), v(13, F::N), sp(20), v(14, F::N), sp(19),
                   v(15, F::N)}),
             line({t("Peste limita:           "), v(25, F::N), sp(18), v(26, F::N), sp(18), v(27, F::N)}),
             line({t("Sub limita:               "), v(28, F::N), sp(18), v(29, F::N), sp(18), v(30, F::N)}),
             emptyLine(),
             line({t(" oglinda:")}),
             line({t("Medie timp:        "), v(18, F::N), sp(18), v(19, F::N), sp(18), v(20, F::N), sp(17),
                   v(17, F::N)}),
             line({t("Omise:                   "), v(21, F::N), sp(18), v(22, F::N), sp(22), v(23, F::N), sp(19),
                   v(24, F::N)}),
             line({t("Peste limita:          "), v(31, F::N), sp(18), v(32, F::N), sp(20), v(33, F::N)}),
             line({t("Sub limita:             "), v(34, F::N), sp(18), v(35, F::N), sp(20), v(36, F::N)}),
             line({t("abaterea standard:  "), v(49, F::R2)}),
             emptyLine(),
             coef("B1", "coef. eficienta perceptiv motorie:  "),
             coef("B2", "coef. timp reactie simplu:  "),
             coef("B5", "coef. performanta proba:  "),
             coef("C1", "coef. rezistenta factor perturbator:  "),
             coef("C3", "coef. vigilenta:  "),
             coef("C5", "coef. rezistenta la oboseala:  "),
             coef("C6", "coef. inspectie camp perceptiv:  "),
             coef("A3", "coef. capacitate de invatare:  "),
         },
         "Nu exista in baza de date RNE1 persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru RNE1"},
        {"DM TASTATURA", "               REZULTATE TEST DM TASTATURA", 10, "Dunlin.dbf", ListingKey::Code, 8, dmLines(),
         "Nu exista in baza de date DM TASTATURA persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru DM TASTATURA"},
        {"DM CLASIC", "               REZULTATE TEST DM CLASIC", 11, "DmmSoferi.dbf", ListingKey::Code, 9, dmLines(),
         "Nu exista in baza de date DM CLASIC persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru DM CLASIC"},
        {"CIRCULATIE",
         "               REZULTATE TEST CIRCULATIE",
         12,
         "Merlin.dbf",
         ListingKey::Code,
         10,
         {
             line({t("total treceri:        "), v(7, F::P5)}),
             line({t("total intarzieri:      "), v(8, F::P5)}),
             line({t("total timp oprire: "), v(9, F::R4)}),
             line({t("total anticipari:   "), v(10, F::P5)}),
             line({t("total substitutii:  "), v(11, F::P5)}),
             line({t("eroare succesiune:  "), v(12, F::P5)}),
             line({t("nr aprinderi stanga: "), v(13, F::P5), t("   nr aprinderi dreapta:  "), v(18, F::P5)}),
             line({t("nr apasari stanga:     "), v(14, F::P5), t("   nr apasari dreapta:  "), v(15, F::P5)}),
             line({t("total timp reactie stanga:  "), v(16, F::R2), t("   total timp reactie dreapta:  "),
                   v(17, F::R2)}),
             line({t("abaterea standard:  "), v(19, F::R2)}),
             emptyLine(),
             coef("A3", "coef. capacitate de invatare:  "),
             coef("B1", "coef. eficienta perceptiv motorie:  "),
             coef("B4", "coef. timp reactie util:  "),
             coef("B5", "coef. performanta proba:  "),
             coef("C4", "coef. rezistenta presiune timp:  "),
             coef("C6", "coef. inspectie camp perceptiv:  "),
         },
         "Nu exista in baza de date CIRCULATIE  persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru testul de CIRCULATIE"},
        {"RCAD1",
         "               REZULTATE  TEST RCAD1",
         13,
         "Eider.dbf",
         ListingKey::Code,
         11,
         {
             line({t("Timp impus")}),
             line({t("          corecte     erori pauza    er poz init.     erori  timp     erori reactie     er "
                     "succesiune     omise")}),
             line({sp(14), v(7, F::N), sp(18), v(8, F::N), sp(20), v(9, F::N), sp(27), v(10, F::N), sp(24), v(11, F::N),
                   sp(26), v(12, F::N), sp(14), v(13, F::N)}),
             line({t("Autotempo")}),
             line({t(
                 "          corecte     erori  timp    erori reactie     er succesiune     durata autotempo (sec.)")}),
             line({sp(14), v(15, F::N), sp(18), v(16, F::N), sp(21), v(17, F::N), sp(22), v(18, F::N), sp(24),
                   v(20, F::R2)}),
             emptyLine(),
             coef("A3", "coef. capacitate de invatare:  "),
             coef("A4", "coef. memorie operanta:  "),
             coef("B1", "coef. eficienta perceptiv motorie:  "),
             coef("C2", "coef. ritm optim personal:  "),
             coef("B6", "coef. autotempo (tempoul):  "),
         },
         "Nu exista in baza de date RCAD1 persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru RCAD1"},
        {"TOULOUSE-PIERON",
         "               REZULTATE  TEST TOULOUSE-PIERON",
         14,
         "PragaSoferi.dbf",
         ListingKey::Code,
         12,
         {
             line({t("Total semne:  "), v(7, F::N)}),
             line({t("          gresite     posibil corecte    corecte     omise     ")}),
             line({sp(14), v(8, F::N), sp(18), v(9, F::N), sp(18), v(13, F::N), sp(17), v(14, F::N)}),
             coef("A1", "coef. operativitate atentie:  "),
             coef("A2", "coef. eficienta atentie:  "),
             coef("A4", "coef. memorie operanta:  "),
         },
         "Nu exista in baza de date TOULOUSE-PIERON persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TOULOUSE-PIERON"},
        {"PERSONALITATE", "               REZULTATE TEST PERSONALITATE", 15, "PERS.dbf", ListingKey::Person, 0,
         personalityLines(),
         "Nu exista in baza de date de personalitate  persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru personalitate "},
        {"TRSC",
         "               REZULTATE TEST TRSC",
         16,
         "Fulmar.dbf",
         ListingKey::Code,
         14,
         {
             line({t("Media globala a timpilor de reactie (ss):  "), v(11, F::N)}),
             line({t("          corecte     corecte intarziate         gresite     omise")}),
             line({sp(14), v(7, F::N), sp(18), v(8, F::N), sp(33), v(9, F::N), sp(17), v(10, F::N)}),
             line({t("abaterea standard:  "), v(12, F::R2)}),
             emptyLine(),
             coef("A3", "coef. capacitate de invatare:  "),
             coef("A4", "coef. memorie operanta:  "),
             coef("B1", "coef. eficienta perceptiv motorie:  "),
             coef("B5", "coef. performanta proba:  "),
             coef("B4", "coef. timp reactie util:  "),
             coef("C6", "coef. inspectie camp perceptiv:  "),
         },
         "Nu exista in baza de date TRSC persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru TRSC"},
        {"RMAV",
         "               REZULTATE TEST RMAV",
         17,
         "JacanaSoferi.dbf",
         ListingKey::Code,
         15,
         {
             line({t("                  corecte       anticipate       intarziate       omise       erori culoare      "
                     " erori tip raspuns  ")}),
             line({t("   ROSU:          "), v(7, F::N), sp(19), v(8, F::N), sp(21), v(9, F::N), sp(17), v(10, F::N),
                   sp(21), v(11, F::N), sp(23), v(12, F::N)}),
             line({t("   BLUE:           "), v(13, F::N), sp(19), v(14, F::N), sp(21), v(15, F::N), sp(17), v(16, F::N),
                   sp(21), v(17, F::N), sp(23), v(18, F::N)}),
             line({t("   VERDE:         "), v(19, F::N), sp(19), v(20, F::N), sp(21), v(21, F::N), sp(17), v(22, F::N),
                   sp(21), v(23, F::N), sp(23), v(24, F::N)}),
             emptyLine(),
             line({t("*************************************************************************************************"
                     "***********************")}),
             line({t("                                        corecte       omise       erori sageata       erori tip "
                     "raspuns  ")}),
             line({t("    SAGEATA STANGA           "), v(25, F::N), sp(17), v(26, F::N), sp(21), v(27, F::N), sp(22),
                   v(28, F::N)}),
             line({t("    SAGEATA DREAPTA         "), v(29, F::N), sp(17), v(30, F::N), sp(21), v(31, F::N), sp(22),
                   v(32, F::N)}),
             line({t("*************************************************************************************************"
                     "***********************")}),
             emptyLine(),
             line({t("                                        corecte       omise       erori tip raspuns       ")}),
             line({t("    STOP/ MASINA                   "), v(33, F::N), sp(17), v(34, F::N), sp(21), v(35, F::N)}),
             line({t("*************************************************************************************************"
                     "***********************")}),
             line({t("abaterea standard:  "), v(67, F::R2)}),
             emptyLine(),
             coef("A3", "coef. capacitate de invatare:  "),
             coef("A4", "coef. memorie operanta:  "),
             coef("B1", "coef. eficienta perceptiv motorie:  "),
             coef("C6", "coef. inspectie camp perceptiv:  "),
             coef("B7", "coef. timp reactie discriminare:  "),
         },
         "Nu exista in baza de date RMAV persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru RMAV"},
        {"TOULOUSE-PIERRON", "               REZULTATE TEST TOULOUSE-PIERRON ", 22, "", ListingKey::None, 21,
         paperPencilLines(), "", ""},
        {"PRAGA CH", "               REZULTATE TEST PRAGA CH", 23, "", ListingKey::None, 22, paperPencilLines(), "",
         ""},
        {"A.D.S", "               REZULTATE TEST A.D.S ", 24, "", ListingKey::None, 23, paperPencilLines(), "", ""},
        {"A.D", "               REZULTATE TEST A.D ", 25, "", ListingKey::None, 24, paperPencilLines(), "", ""},
        {"KRAEPELIN", "               REZULTATE TEST KRAEPELIN ", 26, "", ListingKey::None, 25, paperPencilLines(), "",
         ""},
        {"LABIRINT", "               REZULTATE TEST LABIRINT", 27, "", ListingKey::None, 26, paperPencilLines(), "",
         ""},
        {"PERSONALITATE CH", "               REZULTATE TEST PERSONALITATE CH", 28, "Redstart.dbf", ListingKey::Person,
         0, personalityLines(),
         "Nu exista in baza de date de personalitate persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru personalitate "},
        {"ANALOGIE",
         "               REZULTATE TEST ANALOGIE",
         18,
         "Lapwing.dbf",
         ListingKey::Code,
         16,
         {
             emptyLine(),
             line({t(" corecte  :  "), v(7, F::N)}),
             line({t(" gresite  :  "), v(8, F::N)}),
             line({t(" omise  :  "), v(9, F::N)}),
             line({t(" durata test  :  "), v(10, F::R1), t("   sec.")}),
             emptyLine(),
             coef("D1", "   coef. eficienta gandire logica: "),
             coef("D2", "   coef. operativitate gandire logica: "),
             coef("B5", "   coef. performanta: "),
         },
         "Nu exista in baza de date ANALOGIE persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru testul ANALOGIE"},
        {"TOLERANTA LA STRES",
         "               REZULTATE TEST DE TOLERANTA LA STRES ",
         19,
         "Harrier.dbf",
         ListingKey::Code,
         0,
         {
             line({t("       ACTIV: "), v(7, F::R4)}),
             line({t("     REACTIV: "), v(8, F::R4)}),
             line({t("    ADAPTARE: "), v(9, F::R4)}),
             line({t("    RELAXARE: "), v(10, F::R4)}),
             line({t("FACTOR GLOBAL:"), v(11, F::R4)}),
             line({t("SCOR GLOBAL:  "), v(12, F::P5)}),
         },
         "Nu exista in baza de date TOLERANTA LA STRES persoana cautata;probabil nu ati facut stocarea",
         "Nu se poate deschide baza de date pentru testul TOLERANTA LA STRES"},
    };
}

// The examination listing keeps only flag positions 2 to 19. That drops the six paper-and-pencil
// sections (flags 22 to 27) and PERSONALITATE CH (28), leaving 17 sections in testResults() order:
// the computer tests, PERSONALITATE, ANALOGIE and TOLERANTA LA STRES.
std::vector<ListingSection> examination() {
    std::vector<ListingSection> sections;
    // The temporary vector lives until the loop ends, and the non-const reference allows each
    // element to be edited and then moved out.
    for (ListingSection& s : testResults()) {
        // Both bounds are inclusive, so flags 2 and 19 stay.
        if (s.flagPosition < 2 || s.flagPosition > 19)
            continue;
        // Removing by index depends on TIM's line order in testResults(): index 3 is the empty
        // line after "Nr serii". A line inserted above it there would shift which line this
        // removes.
        if (s.name == QLatin1String("TIM")) {
            s.lines.erase(s.lines.begin() + 3); // no empty line before the column header here
        } else if (s.name == QLatin1String("DM CLASIC")) {
            // In this listing, DM CLASIC's not-found message names the test only as DM. Its
            // cannot-open text is replaced to match.
            s.notFound =
                QStringLiteral("Nu exista in baza de date DM  persoana cautata;probabil nu ati facut stocarea");
            s.cannotOpen = QStringLiteral("Nu se poate deschide baza de date pentru DM ");
        } else if (s.name == QLatin1String("PERSONALITATE")) {
            s.notFound = QStringLiteral(
                "Nu exista in baza de date personalitate persoana cautata;probabil nu ati facut stocarea");
        }
        // Moving is enough, because the source vector is discarded when the loop ends.
        sections.push_back(std::move(s));
    }
    return sections;
}

// The section of manual test k: flag position 28 + k and table "Manual<k>.db", so k = 1 gives flag
// 29 and "Manual1.db". The row is found by code and the manual date field, and testNumber is 0,
// with no coefficient line. Unlike the other sections, the values start at position 2: counts at 2
// to 4 print whole, and 5 to 7 print with 2 decimals.
ListingSection manualTest(int k, const QString& name) {
    // The title, both messages and the column header are built around `name` as given, and `k` is
    // not checked against any range.
    return {name,
            QStringLiteral("               REZULTATE  ") + name,
            28 + k,
            QStringLiteral("Manual%1.db").arg(k),
            ListingKey::ManualCode,
            0,
            {
                line({t("          corecte     gresite       omise                timp                    Cex1      "
                        "         Cex2 ")}),
                line({sp(14), v(2, F::N), sp(18), v(3, F::N), sp(18), v(4, F::N), sp(17), v(5, F::R2), sp(17),
                      v(6, F::R2), sp(17), v(7, F::R2)}),
            },
            QStringLiteral("Nu exista in baza de date ") + name +
                QStringLiteral("  persoana cautata;probabil nu ati facut stocarea"),
            QStringLiteral("Nu se poate deschide baza de date pentru ") + name};
}

} // namespace ListingSections
