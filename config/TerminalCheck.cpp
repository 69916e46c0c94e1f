// Terminal bookkeeping of the plausibility check: which block uses which
// physical terminal of the logger, the card channel numbers of the I/O
// cards, the card instance limits and the serial settings of a slot pair.
#include "common/ProgramState.h"
#include "config/ConfigCheckWalk.h"
#include "config/DocumentServices.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

namespace {

// Output pairs in the order of outputs_, indexed from 0. Entries 12 and 13 (N) are the pairs used
// by switching outputs and by IP device control.
constexpr const char* OutputPairNames[14] = {"G 1-2", "G 3-4", "H 1-2", "H 3-4", "J 1-2", "J 3-4", "K 1-2",
                                             "K 3-4", "L 1-2", "L 3-4", "M 1-2", "M 3-4", "N 1-2", "N 3-4"};
// Indexed by the contact k (0..3) of a pulse or status input; contacts 0-1 share terminal 3 and
// contacts 2-3 share terminal 4.
constexpr const char* PulseStatusNames[4] = {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};

// Guards every computed index into PChkKlData, since the index comes from block parameters and
// device offsets.
bool validTerminal(int t)
{
    return t >= 0 && t < PChkKlCount;
}

// A one-character terminal label built from the family-dependent letter of the given index.
QByteArray letter(int index)
{
    return QByteArray(1, KlemmeNrToLetterByFamily(index));
}

// Conflict text of the form "<text> <terminal> !  <found> <=> <added>", naming the terminal, what
// already holds it, and the block being added.
QByteArray usageConflict(const QByteArray& terminal, const QByteArray& found, const QByteArray& added)
{
    return CheckText(6402) + " " + terminal + " !  " + found + " <=> " + added;
}

// Used when two blocks share a terminal with the same card type but their modes cannot coexist.
QByteArray modeConflict(const QByteArray& terminal)
{
    return CheckText(6403) + " " + terminal + " !";
}

// What already uses an output pair, in the words of the messages.
QByteArray outputUsageText(int usage, bool withSwitching)
{
    // The usage codes are the ones booked into outputs_ by the checks below: 3 by alarm outputs,
    // 83 by status inputs, 130 by switching outputs. Any other code, such as 101 for I/O cards,
    // and 130 unless withSwitching is set, give an empty text.
    if (usage == 3)
        return CheckText(6900) + "(" + CheckText(6912) + ")";
    if (usage == 83)
        return CheckText(5961) + " > " + CheckText(5963);
    if (usage == 130 && withSwitching)
        return CheckText(5950);
    return {};
}

} // namespace

// Must run before a check pass, because every booking below looks for KlFree or usage 0.
// cardCounter_ starts at 1 because it is the next card channel handed out per serial slot pair.
void TConfigCheckRun::ClearTerminalTables()
{
    PChkKlData.fill(TPChkKlEntry{});
    outputs_.fill(TCheckPairUse{});
    pulseStatus_.fill(TCheckPairUse{});
    cardCounter_.fill(1);
    serial_.fill(TCheckSerialSettings{});
    ipDeviceWalkStop_ = nullptr;
}

// Books the outputs of alarm addresses with KomWeg 0 before blocks are checked, so later blocks
// see them as taken.
void TConfigCheckRun::AlarmOutputs()
{
    struct Output
    {
        QByteArray Name;
        int KomArt;
    };
    QVector<Output> outs;
    for (const AlarmAdressRec& a : AlarmAdressArray)
        if (a.KomWeg == 0)
            outs.append({a.Name, a.KomArt});

    for (const Output& o : outs) {
        if (DeviceType28Flag) {
            // KomArt 2 and up map to pairs from 0 (KomArt 5 gives 3), while KomArt 0 and 1 map to
            // the N pairs 12 and 13.
            const int idx = o.KomArt >= 2 ? o.KomArt - 2 : o.KomArt + 12;
            if (idx >= 0 && idx < int(outputs_.size()))
                outputs_[idx] = {3, 1};
            // Two KomArt values share one terminal starting at 6: KomArt 2 and 3 give 6, and 4 and
            // 5 give 7. On this device the terminal is only taken when free; a conflict is never
            // reported.
            const int t = 6 + (o.KomArt - 2) / 2;
            if (o.KomArt > 1 && validTerminal(t) && PChkKlData[t].Typ == KlFree)
                PChkKlData[t] = {KlOutput, 1, 0, node_, {}, {}};
        } else if (o.KomArt > 1) {
            // Without the device flag the terminals start at 0, for example KomArt 4 gives
            // terminal 1. A clash is written straight into result_ rather than through Conflict.
            const int t = (o.KomArt - 2) / 2;
            if (!validTerminal(t))
                continue;
            TPChkKlEntry& e = PChkKlData[t];
            if (e.Typ == KlFree)
                e = {KlOutput, 1, 0, node_, {}, {}};
            else if (e.Typ != KlOutput)
                result_ +=
                    "\r\n" + usageConflict(letter(t), IOCardTypeName(e.Typ), o.Name + "/" + CheckText(5950));
        }
    }
}

// Books terminal 5 when parameter 2 is 0, otherwise terminals 16 and 17. It overwrites any earlier
// booking there without a conflict check.
void TConfigCheckRun::IPInterfaceTerminals(const TBlockParams& p)
{
    const TPChkKlEntry booked{KlComLanPulseStatus, 0, 0, node_, "LblInterfaceTypText", {}};
    if (p.Int(2) == 0) {
        PChkKlData[5] = booked;
    } else {
        PChkKlData[16] = booked;
        PChkKlData[17] = booked;
    }
}

// Pulse inputs book the shared terminal with mode 1. A terminal already held by pulse/status is
// accepted if its mode is 1 or 2, unless this contact already carries a status input (Mode 2). In
// that case the existing booking is kept unchanged.
void TConfigCheckRun::PulseInput(const TBlockParams& p)
{
    const int k = p.Int(2);
    if (k < 0 || k > 3)
        return;
    const QByteArray comp = "CmbBoxImpulseingangKlemme";
    TPChkKlEntry& e = PChkKlData[3 + k / 2];
    if (e.Typ != KlFree) {
        if (e.Typ != KlComLanPulseStatus)
            Conflict(1, comp, CheckText(6402) + " " + PulseStatusNames[k] + "  <=>  " + CheckText(5761));
        else if (e.Modus != 1 && e.Modus != 2)
            Conflict(1, comp, modeConflict(PulseStatusNames[k]));
        else if (pulseStatus_[k].Mode >= 2)
            Conflict(1, comp, modeConflict(PulseStatusNames[k]));
        return;
    }
    e = {KlComLanPulseStatus, 1, 0, node_, comp, {}};
    pulseStatus_[k] = {KlComLanPulseStatus, 1};
}

// Mirror of PulseInput with mode 2. Here the contact itself must not already carry a pulse input
// (Mode 1). The first status input of a channel also sets FirstSensor to 83 when it is still
// unset.
void TConfigCheckRun::StatusInput(const TBlockParams& p)
{
    const int k = p.Int(2);
    if (k >= 0 && k <= 3) {
        const QByteArray comp = "CmbBoxSsSttsKlemme";
        TPChkKlEntry& e = PChkKlData[3 + k / 2];
        if (e.Typ != KlFree) {
            if (e.Typ != KlComLanPulseStatus)
                Conflict(1, comp, CheckText(6402) + " " + PulseStatusNames[k] + "  <=>  " + CheckText(5961));
            else if (e.Modus != 1 && e.Modus != 2)
                Conflict(1, comp, modeConflict(PulseStatusNames[k]));
            else if (pulseStatus_[k].Mode != 0 && pulseStatus_[k].Mode != 2)
                Conflict(1, comp, modeConflict(PulseStatusNames[k]));
        } else {
            e = {KlComLanPulseStatus, 2, 0, node_, comp, {}};
            pulseStatus_[k] = {KlComLanPulseStatus, 2};
            if (Channel().FirstSensor == -1)
                Channel().FirstSensor = 83;
        }
    }
    // The four status outputs of the input.
    for (int i = 1; i <= 4; ++i) {
        // Output number o is 1-based into outputs_, with 0 meaning "not used"; for example o = 13
        // is outputs_[12], "N 1-2".
        const int o = p.ArrayInt(4, i, 0);
        if (o <= 0 || o > int(outputs_.size()))
            continue;
        TCheckPairUse& use = outputs_[o - 1];
        // A free pair is booked for the status input. A pair already used by another status input
        // or an I/O card is shared silently; only alarm (3) and switching (130) usages produce a
        // conflict.
        if (use.Usage == 0) {
            use = {83, 0};
            continue;
        }
        const QByteArray desc = use.Usage == 3     ? outputUsageText(3, false)
                                : use.Usage == 130 ? CheckText(5950)
                                                   : "";
        if (!desc.isEmpty())
            Conflict(3, "CmbBoxSsSttsOutKlemme" + QByteArray::number(i),
                     usageConflict(OutputPairNames[o - 1], desc, CheckText(5961)));
    }
}

// Switching output k = 0 or 1 uses outputs_[12] or [13] ("N 1-2" or "N 3-4"). Another switching
// output on the same pair is accepted.
void TConfigCheckRun::SwitchingOutput(const TBlockParams& p)
{
    const int k = p.Int(2);
    if (k < 0 || k > 1)
        return;
    TCheckPairUse& use = outputs_[12 + k];
    if (use.Usage == 0)
        use = {130, 0};
    else if (use.Usage != 130)
        Conflict(2, "CmbBoxOutSwitchStatusKlemme",
                 usageConflict(OutputPairNames[12 + k], outputUsageText(use.Usage, false), CheckText(5950)));
}

// Dispatches on card kind (parameter 3) and writes the resulting card channel back into the card's
// parameters through setCardKanal. With the device flag, general terminals start at 6 and current
// outputs at 18.
void TConfigCheckRun::IOCard(TFuncObj* card, const TBlockParams& p)
{
    const int k = p.Int(2);
    const int kind = p.Int(3);
    const int subTyp = p.Int(7);
    const bool output = p.Int(6) != 0; // the output card drives its output (not monitoring)
    const int base = DeviceType28Flag ? 6 : 0;
    const int currentBase = DeviceType28Flag ? 18 : 0;
    if (k < 0)
        return;
    auto setCardKanal = [&](int v) { SetBlockParamInt(card, 4, 3, v); };

    // Analog cards use card channel 1 or 2 by terminal parity. On the flagged device an unset
    // channel or a plain 101 FirstSensor becomes kind*256+101, giving 357 for kind 1 and 869 for
    // kind 3.
    if (kind == 1 || kind == 3) {
        setCardKanal(k % 2 + 1);
        TCheckChannel& ch = Channel();
        if (DeviceType28Flag && (ch.FirstSensor == -1 || ch.FirstSensor == 101))
            ch.FirstSensor = kind * 256 + 101;
        const int t = base + k;
        if (!validTerminal(t))
            return;
        const QByteArray comp = "CmbBoxZelAnalogKlemme";
        // The measuring mode is the first word of the packed parameters.
        const QByteArray packed = p.Str(5);
        // Big-endian first word: bytes 0x00 0x03 give mode 3. Shorter packed data counts as mode
        // 0.
        const int m2 = packed.size() >= 2 ? (uint8_t(packed[0]) << 8) | uint8_t(packed[1]) : 0;
        TPChkKlEntry& e = PChkKlData[t];
        if (e.Typ == KlFree) {
            // The first four characters of the channel number are kept so a later mode clash can
            // name the channel.
            e = {kind, m2, 0, node_, comp, ch.Nr.left(4)};
            return;
        }
        if (e.Typ != kind) {
            Conflict(1, comp, usageConflict(letter(k), IOCardTypeName(e.Typ), IOCardTypeName(kind)));
            return;
        }
        const int m1 = e.Modus;
        auto isUI = [](int m) { return m == 1 || m == 2 || (m >= 5 && m <= 8); };
        bool conflict = false;
        // A second analog block on the same terminal is allowed only with a compatible mode and
        // then moves to card channel 3 or 4. Example: a first booking with m1 = 3 followed by m2 =
        // 1 records ModusUI2 = 1 and, for k = 4, sets channel 3. A third block is accepted only if
        // it repeats one of the two modes.
        if (m2 == m1) {
            if (m2 == e.ModusUI2)
                setCardKanal(k % 2 + 3);
        } else if (m1 > 8 || m2 > 8) {
            conflict = true;
        } else if (m2 == e.ModusUI2) {
            setCardKanal(k % 2 + 3);
        } else if (e.ModusUI2 > 0) {
            conflict = true;
        } else if (((m1 == 3 || m1 == 4) && isUI(m2)) || ((m2 == 3 || m2 == 4) && isUI(m1))) {
            e.ModusUI2 = m2;
            // Once two modes share the terminal, no single channel number describes it any more,
            // so later conflict texts omit it.
            e.SsNr.clear();
            setCardKanal(k % 2 + 3);
        } else {
            conflict = true;
        }
        if (conflict) {
            QByteArray text = modeConflict(letter(k));
            if (!e.SsNr.isEmpty())
                text += " (" + CheckText(5721) + ": " + e.SsNr + ")";
            Conflict(1, comp, text);
        }
        return;
    }

    if (kind == 2 || kind == 8) {
        // Serial and RS485 cards share a slot pair k/2 (pairs 0..3). Each card on a pair takes the
        // next channel number from 1 upward and books both terminals of the pair.
        const int pair = k / 2;
        if (pair > 3)
            return;
        setCardKanal(cardCounter_[pair]);
        ++cardCounter_[pair];
        const QByteArray comp = kind == 2 ? "CmbBoxZelSerialKlemme" : "CmbBoxZelBaroRS485Klemme";
        for (int t = base + k; t <= base + k + 1; ++t) {
            if (!validTerminal(t))
                continue;
            TPChkKlEntry& e = PChkKlData[t];
            if (e.Typ == KlFree)
                e = {kind, 0, 0, node_, comp, {}};
            else if (e.Typ != kind)
                Conflict(1, comp,
                         usageConflict(letter(t - base), IOCardTypeName(e.Typ), IOCardTypeName(kind)));
        }
        // The number of cards placed on this pair so far: the third card leaves the counter at 4,
        // so n = 3.
        const int n = cardCounter_[pair] - 1;
        if (kind == 2 && n > 30)
            Conflict(1, comp, "Max. 30 instances for one SERIAL RS232 card are allowed!");
        if (kind == 8 && n > 6)
            Conflict(1, comp, "Max. 6 instances for one BARO / RS485 card are allowed!");
        if (kind != 2)
            return;
        // Serial settings: the line word of the packed parameters.
        const QByteArray packed = p.Str(5);
        if (packed.size() < 4)
            return;
        // Bits 0-3 are the baud index (capped at 6), 4-7 data bits, 8-9 parity, 10 stop bits and
        // 12-15 timing. Example: w = 0x0487 gives baud 6 (from 7), data 8, parity 0, stop 1,
        // timing 0.
        const int w = (uint8_t(packed[2]) << 8) | uint8_t(packed[3]);
        TCheckSerialSettings s;
        s.Set = true;
        s.Baudrate = qMin(w & 0x0F, 6);
        s.Datenbits = (w >> 4) & 0x0F;
        s.Parity = (w >> 8) & 0x03;
        s.Stopbits = (w >> 10) & 0x01;
        s.KomTiming = (w >> 12) & 0x0F;
        // The first serial card on a pair fixes the line settings. Every later card must match
        // them, and only the first differing field is reported, in the order baud, data, stop,
        // parity, timing.
        TCheckSerialSettings& first = serial_[pair];
        if (!first.Set) {
            first = s;
            return;
        }
        auto notCorrect = [](const QByteArray& what) {
            QByteArray text = CheckText(5871);
            text.replace("~", what);
            return text;
        };
        if (s.Baudrate != first.Baudrate)
            Conflict(1, "CmbBoxZelSerialBaudrate", notCorrect(CheckText(444)));
        else if (s.Datenbits != first.Datenbits)
            Conflict(1, "CmbBoxZelSerialDatenbits", notCorrect(CheckText(445)));
        else if (s.Stopbits != first.Stopbits)
            Conflict(1, "CmbBoxZelSerialStopbits", notCorrect(CheckText(447)));
        else if (s.Parity != first.Parity)
            Conflict(1, "CmbBoxZelSerialParity", notCorrect(CheckText(446)));
        else if (s.KomTiming != first.KomTiming)
            Conflict(1, "CmbBoxOP1KomTiming", notCorrect("Timeout of communication"));
        return;
    }

    // Digital status outputs use card channels 3 to 6 (k % 4 + 3) and output pair k. A pair used
    // by something else is a conflict only when this card drives its output. An unset SensorState
    // becomes -2.
    if (kind == 4 && subTyp == 1) {
        setCardKanal(k % 4 + 3);
        const QByteArray comp = "CmbBoxOutSwitchStatusKlemme";
        if (k < int(outputs_.size())) {
            TCheckPairUse& use = outputs_[k];
            if (use.Usage == 0)
                use = {101, 0};
            else if (use.Usage != 101 && output)
                Conflict(2, comp,
                         usageConflict(OutputPairNames[k], outputUsageText(use.Usage, false),
                                       IOCardTypeName(KlOutput)));
        }
        const int t = base + k / 2;
        if (validTerminal(t)) {
            TPChkKlEntry& e = PChkKlData[t];
            if (e.Typ == KlFree)
                e = {KlOutput, 0, 0, node_, comp, {}};
            else if (e.Typ != KlOutput)
                Conflict(1, comp,
                         usageConflict(letter(k / 2), IOCardTypeName(e.Typ), IOCardTypeName(KlOutput)));
        }
        if (Channel().SensorState == -1)
            Channel().SensorState = -2;
        return;
    }

    // Current outputs use card channel 1 or 2 and terminal currentBase + k, which is labelled as
    // letter k + 11. Two current outputs on one terminal clash only when this one drives its
    // output.
    if (kind == 4 && subTyp == 0) {
        setCardKanal(k % 2 + 1);
        const int t = currentBase + k;
        if (!validTerminal(t))
            return;
        const QByteArray comp = "CmbBoxOutIKlemme";
        TPChkKlEntry& e = PChkKlData[t];
        if (e.Typ == KlFree)
            e = {KlOutput, 0, 0, node_, comp, {}};
        else if (e.Typ != KlOutput)
            Conflict(1, comp, usageConflict(letter(k + 11), IOCardTypeName(e.Typ), IOCardTypeName(KlOutput)));
        else if (output)
            Conflict(2, comp, CheckText(6957));
    }
}

// Walks the tree in order and stops at the first IP connection node, remembering it in
// ipDeviceWalkStop_. Only bookings made before this runs are seen.
void TConfigCheckRun::IPDeviceControlTerminals()
{
    for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        if (f->TypNr == TypIPConnection) {
            ipDeviceWalkStop_ = n;
            break;
        }
        if (f->TypNr != TypIPDevice || !DeviceType28Flag)
            continue;
        // Control mode 1 or 2 takes outputs_[12] or [13], the N pairs. Any earlier usage of that
        // pair is a conflict.
        const int ctrl = TBlockParams(f).Int(7);
        if (ctrl != 1 && ctrl != 2)
            continue;
        const TCheckPairUse& use = outputs_[11 + ctrl];
        if (use.Usage == 0)
            continue;
        // node_ points at the device while Conflict runs and is cleared after the loop.
        node_ = n;
        Conflict(
            1, "CmbBoxCtrlKlemme",
            usageConflict(OutputPairNames[11 + ctrl], outputUsageText(use.Usage, true), CheckText(5718)));
    }
    node_ = nullptr;
    // On the flagged device terminals 0 to 3 end the check as free. Only Typ is reset; the rest of
    // each entry is kept.
    if (DeviceType28Flag)
        for (int t = 0; t < 4; ++t)
            PChkKlData[t].Typ = KlFree;
}
