/*
 * Lays out the testing-mode choice: two large centred buttons and a red note between stretches.
 * Only AUTOMAT is live and it forwards its click as the automatic() signal; MANUAL is created
 * disabled and nothing ever enables it.
 */
#include "PanelTestare.h"

#include "BatteryStyle.h"
#include "ui/ColorButton.h"

#include <QLabel>
#include <QVBoxLayout>

PanelTestare::PanelTestare(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelTestare"));
    BatteryStyle::panel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* automatic = BatteryStyle::button(QStringLiteral("AUTOMAT"), QStringLiteral("ButonAutomat"), this);
    auto* manual = BatteryStyle::button(QStringLiteral("MANUAL"), QStringLiteral("ButonManual"), this);
    // Both buttons share size and font; the centred alignment keeps them from stretching to the
    // panel's width.
    for (auto* b : {automatic, manual}) {
        b->setMinimumSize(260, 56);
        b->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
        layout->addWidget(b, 0, Qt::AlignHCenter);
    }
    // MANUAL stays disabled; the note below tells where such tests are entered instead.
    manual->setEnabled(false);
    auto* note = new QLabel(
        QStringLiteral("TESTELE PE APARATE SE INTRODUC IN ARHIVA, DIN PROGRAMUL DE INTRODUCERE TESTE CREION -HARTIE"),
        this);
    note->setObjectName(QStringLiteral("NotaManual"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    note->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(note);
    layout->addStretch();
    connect(automatic, &QPushButton::clicked, this, &PanelTestare::automatic);
}
