/*
 * Reads behavioural tendency text from the six personality scores through a fixed list of rules.
 * Each rule pairs a set of score ranges, all of which must hold, with the lines it adds. lines()
 * checks every rule against the scores and joins the lines of all that hold, keeping rule order.
 * Several rules can therefore add text for the same scores, and no rule stops the others.
 */
#include "core/Tendencies.h"

#include <vector>

namespace Tendencies {

namespace {

// Score s (1 to 6) within lo..hi, both ends included.
struct Range {
    // Index of the scale, 1-based, as written in the rule table.
    int score;
    // Bounds in the table lie between 0 and 10, so NoScore (20) fails every range.
    int lo;
    int hi;
};

// Holds only when every range in condition holds; an empty condition would hold for any scores.
struct Rule {
    std::vector<Range> condition;
    QStringList lines;
};

const std::vector<Rule>& rules() {
    // Ranges may overlap between rules. For example, s3 = 3 with s4 = 5 satisfies the first rule,
    // and the same s3 also meets the s3 range of the rules on s3 0..3 whenever their second score
    // fits too.
    static const std::vector<Rule> r{
        {{{3, 3, 4}, {4, 5, 7}}, {"Inclina sa se integreze cerintelor, sa respecte normele de teama sanctiunii."}},
        {{{3, 2, 4}, {4, 1, 3}},
         {"Nepasator, insensibil la sanctiuni; cauta sa rezolve situatiile pe cai neconformiste."}},
        {{{3, 1, 3}, {2, 7, 10}}, {"Foarte dificil in relatii, agresiv,revendicativ si nonconformist."}},
        {{{3, 1, 3}, {2, 1, 3}}, {"Usor de derutat, de influentat, de atras in actiuni si relatii dubioase."}},
        {{{3, 1, 3}, {5, 7, 10}},
         {"Reactiv la restrictii, limitari,critica, dezaprobare; evita insa sa intre in situatii care i-ar putea "
          "afecta imaginea de sine; poate deveni foarte incomod in relatii cu autoritatea."}},
        {{{3, 0, 3}, {5, 0, 3}},
         {"Pragul tolerantei la frustrare este foarte scazut; foarte schimbator, foarte influentabil, nesigur; "
          "tendinta de a face ceea ce ii place, ceea ce ii convine fara sa mai ia in calcul consecintele; "
          "autocenzura scazuta."}},
        {{{3, 0, 3}, {6, 0, 3}}, {"Comod, lenes, nepasator, neimplicat."}},
        {{{3, 0, 3}, {6, 7, 10}},
         {"Grad de hiperexcitabilitate crescut; foarte usor de frustrat, capacitate de asteptare, amanare, mult "
          "diminuata; actiuni impulsive, necenzurate."}},
        {{{4, 7, 10}, {1, 0, 4}},
         {"Caracteristicile temperamentului melancolic: energie nervoasa redusa, anxios,fricos nesigur, fatigabil; "
          "fire inchisa, nesociabil."}},
        {{{4, 7, 10}, {2, 0, 3}},
         {"Pe fondul sentimentului de neincredere in sine, de neapreciere, suporta foarte greu impunerile, critica, "
          "dezavuarea si poate avea reactii de tip nevrotic."}},
        {{{4, 0, 3}, {2, 8, 10}},
         {"Siguranta de sine si tendintele dominative conduc spre un comportament actional agresiv iar relational- "
          "ostil, competitiv, insensibil, dur."}},
        {{{4, 7, 10}, {5, 1, 3}},
         {"Tendinta de a scapa de sub control situatiile solicitante; manifestari de panica, deruta, "
          "dezorganizare, dezorientare."}},
        {{{4, 7, 9}, {5, 7, 10}},
         {"Comportament hipercontrolat, exces de prudenta, tempou de actiune foarte lent; acumuleaza tensiuni si "
          "poate avea momente de explozie emotionala."}},
        {{{4, 0, 3}, {5, 0, 3}},
         {"Necontrolat; sunt prioritare impulsurile, trebuintele, dorintele de moment; inclinat spre manifestarea "
          "lor activa si directa (dupa principiul aici si acum)."}},
        {{{4, 0, 3}, {5, 8, 10}},
         {"Amor propriu crescut, atitudini de superioritate, sensibil la critica, la orice manifestare din exterior "
          "perceputa ca fiind amenintatoare pentru prestigiul si statutul lui."}},
        {{{4, 6, 8}, {3, 5, 7}}, {"Este potentat comportamentul responsabil, preventiv."}},
        {{{2, 7, 8}, {3, 0, 3}, {4, 0, 3}, {5, 8, 10}},
         {"Orientare atitudinala in raport cu:", "        sine-supraapreciere", "        altii-dominanta agresiva",
          "        cerintele sociale-nonconformist",
          "Apreciere globala: accepta greu diferenta de putere, se simte neconfortabil in pozitii de subordonare, "
          "devine destul de incomod pentru sefii ierarhici, revendicativ putin dispus sa-si plece capul dar "
          "directionat spre un mod responsabil de a se achita de obligatii- prefera autoritatea deschisa "
          "comunicarii si relatiilor de parteneriat; suporta greu sa fie \"vioara a doua\" intr-un echipaj; daca "
          "greseste are tendinta de a se autojustifica prin raportarea la comportamentul altor persoane sau "
          "aruncand vina pe altii; in relatiile cu ceilalti participanti la trafic: ostil, agresiv, necooperant- "
          "are mereu impresia ca ceilalti nu stiu sa conduca, il incurca; daca este implicat in evenimente "
          "minimalizeaza consecintele si nu si le asuma; nu se simte responsabil pentru soarta oamenilor, pentru "
          "lucruri."}},
        {{{1, 0, 4}, {4, 8, 10}, {6, 7, 10}},
         {"Prag scazut de rezistenta nervoasa la stres, fatigabil, marcat de dispozitii afective negative, "
          "sentimente de teama, angoasa, neliniste, ingrijorare; comportament agitat, tensionat, iritabil."}},
        {{{4, 0, 3}, {3, 0, 3}, {5, 0, 3}, {1, 8, 10}, {2, 8, 10}},
         {"Comportament slab monitorizat, nepreventiv; evaluare fara luciditate a situatiilor (prea sigur de sine "
          "subestimeaza riscul); predispus la manifestari impulsive, necontrolate, agresive; "}},
    };
    return r;
}

} // namespace

// Trace for scores {5, 5, 3, 6, 5, 5}: the first rule holds, since s3 is 3 (in 3..4) and s4 is 6
// (in 5..7). Rule 16 needs s3 in 5..7 and fails. Every other rule fails on s2, s4, s5 or s6, so
// the result is that one line.
QStringList lines(const PersonalityScores& scores) {
    QStringList out;
    for (const Rule& rule : rules()) {
        bool holds = true;
        for (const Range& r : rule.condition) {
            // r.score - 1 turns the 1-based scale number into an array index; the table only uses
            // 1 to 6.
            const int s = scores[size_t(r.score - 1)];
            // There is no early exit; once one range fails, holds stays false for the rest of the
            // condition.
            holds = holds && s >= r.lo && s <= r.hi;
        }
        if (holds)
            out += rule.lines;
    }
    return out;
}

} // namespace Tendencies
