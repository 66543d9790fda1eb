/*
 * Builds the whole geometry of the pictured board in one constructor: outline, copper, parts,
 * traces, vias and silkscreen text, in photo pixels. Each part factory adds its pads to the shared
 * copper and returns a part whose pin positions then serve as trace ends, so a part has to be
 * placed before anything is wired to it. The wiring refers to pins by index and so depends on the
 * order in which each factory lists them. Nothing is painted here; the result is the filled
 * members.
 */
#include "BoardLayout.h"

#include <cmath>

namespace {

// Inside the 561 x 600 photo this leaves a margin of 5 pixels left and right and 4 at top and
// bottom.
const QRectF boardRect(5, 4, 551, 592);

// The radius is used for both axes, which makes the corners circular arcs.
QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Copper pours under the power parts; elsewhere the traces run over bare laminate.
QPainterPath pourZones() {
    // The corners are listed without repeating the first one; closeSubpath adds the last edge, so
    // the outline is closed when it is stroked as well as when it is filled.
    const auto zone = [](std::initializer_list<QPointF> corners) {
        QPainterPath path;
        path.addPolygon(QPolygonF(corners));
        path.closeSubpath();
        return path;
    };
    // Lower left zone, around the jack, the bulk capacitor and the first regulator. Its slanted
    // corners copy the 45 degree cuts of a real pour, for example from (86, 330) to (100, 316).
    QPainterPath zones = zone({{10, 330},
                               {86, 330},
                               {100, 316},
                               {150, 316},
                               {204, 370},
                               {204, 470},
                               {180, 494},
                               {110, 494},
                               {96, 508},
                               {96, 586},
                               {12, 586},
                               {10, 584}});
    zones.addPath(zone({{430, 318},
                        {500, 318},
                        {550, 330},
                        {551, 586},
                        {500, 586},
                        {500, 510},
                        {470, 480},
                        {430, 480},
                        {404, 454},
                        {404, 344}}));
    zones.addPath(zone({{10, 10}, {96, 10}, {96, 96}, {84, 108}, {12, 108}}));
    zones.addPath(
        zone({{500, 10}, {551, 10}, {551, 264}, {520, 264}, {496, 240}, {496, 108}, {510, 96}, {500, 86}}));
    // The four zones lie apart from each other, so they remain four islands in the merged path.
    return zones.simplified();
}

// Lets a braced list of points, mixing pin positions and literal coordinates, be passed to
// addTrace as a polygon.
QPolygonF line(std::initializer_list<QPointF> points) {
    return QPolygonF(points);
}

} // namespace

// Scales the two axes separately, by 561/600 and 600/642. The top connector's design centre
// (316.5, 61) becomes about (295.9, 57.0).
QPointF BoardLayout::fromDesign(double x, double y) {
    return {x * photoSize.width() / 600.0, y * photoSize.height() / 642.0};
}

// Members are initialised in the order the header declares them, so the copper already holds the
// pours, and the part and label lists exist empty, when the body starts adding to them. Inside the
// body, each group of traces must follow the parts whose pins it reads.
BoardLayout::BoardLayout()
    : outline(roundedRect(boardRect, 9))
    , mountingHoles{{24, 23}, {537, 23}, {24, 577}, {537, 577}}
    , fiducials{{108, 128}, {520, 470}}
    , copper(pourZones()) {
    using namespace parts;
    // The factories come from the namespace parts, while a plain `parts` in this constructor means
    // the member list, which is why the factories are called without a qualifier.
    Copper& cu = copper;
    // Stores one copy in the list and hands another back, so that the wiring below can read the
    // pins. Calls that ignore the result still place the part. Changing a returned copy would not
    // change the stored part.
    const auto add = [this](Part p) {
        parts.append(p);
        return p;
    };
    // Regular weight and no rotation are the defaults; most labels pass just a position, a text
    // and a size.
    const auto label = [this](QPointF at, const QString& text, double size, bool bold = false,
                              double angle = 0) {
        labels.append({at, text, size, bold, angle});
    };
    // Feature centres are the centres of the guide's circles over them.
    const QPointF usbCentre = fromDesign(55, 288), jackCentre = fromDesign(55.5, 481);
    const QPointF ledCentre = fromDesign(54.5, 170.5), subUsbCentre = fromDesign(63.5, 202.5);
    const QPointF topConnCentre = fromDesign(316.5, 61), bottomConnCentre = fromDesign(316, 580);
    const QPointF jp2Centre = fromDesign(400.5, 175.5), jp1Centre = fromDesign(268.5, 176.5);
    const QPointF rangeCentre = fromDesign(563.5, 317.5);

    // Connectors along the edges.
    const Part topConn = add(dsub37(cu, topConnCentre, true, Facing::Up));
    // Facing::Down puts the row of 19 contacts at the bottom. Indices 0 to 18 are that row and 19
    // to 36 the row of 18 above it; on the top connector the long row is the upper one.
    const Part bottomConn = add(dsub37(cu, bottomConnCentre, false, Facing::Down));
    // Moved 6 pixels left of the circle's centre, the 90 pixel wide socket starts at about x =
    // 0.4, so its opening sticks out past the board edge at x = 5.
    const Part usb = add(usbTypeB(cu, usbCentre + QPointF(-6, 0)));
    const Part jack = add(dcJack(cu, jackCentre + QPointF(-7, 0)));
    const Part led = add(rightAngleLed(cu, ledCentre + QPointF(-3, 0)));
    const Part subUsb = add(header4(cu, subUsbCentre));
    const Part jp1 = add(jumperBlock(cu, jp1Centre, 1));
    const Part jp2 = add(jumperBlock(cu, jp2Centre, 1));
    // Two rows give six pins, numbered row by row: 0 to 2 above, 3 to 5 below, with 1 and 4 in the
    // middle.
    const Part range = add(jumperBlock(cu, rangeCentre, 2));

    // Chips.
    const Part mcu = add(qfp(cu, {168, 300}, 38, 12, {QStringLiteral("QX16U"), QStringLiteral("2611 A3")}));
    const Part xtal = add(crystal(cu, {172, 238}));
    const Part buf1 = add(smallOutline(cu, {190, 212}, 20, 3.54, 35.4, 24, {QStringLiteral("LV245")}));
    const Part buf2 = add(smallOutline(cu, {318, 212}, 20, 3.54, 35.4, 24, {QStringLiteral("LV245")}));
    const Part dac = add(qfp(cu, {318, 338}, 38, 12, {QStringLiteral("DA1608"), QStringLiteral("QX 2548")}));
    const Part amp1 = add(smallOutline(cu, {232, 430}, 14, 6.9, 47, 21, {QStringLiteral("OP4C")}));
    const Part amp2 = add(smallOutline(cu, {362, 430}, 14, 6.9, 47, 21, {QStringLiteral("OP4C")}));
    const Part vref = add(smallOutline(cu, {420, 350}, 8, 6.9, 26.7, 21, {QStringLiteral("RF25")}));
    // Indices 0 to 2 are the leads from left to right and index 3 is the wide tab on the other
    // side.
    const Part reg5 = add(sot223(cu, {165, 452}, QStringLiteral("1117")));
    const Part regA = add(sot223(cu, {462, 402}, QStringLiteral("7905")));
    const Part ldo = add(sot23(cu, {230, 282}, false));
    const Part d1 = add(diode(cu, {116, 452}, false));
    const Part l1 = add(powerInductor(cu, {220, 478}, 22));
    const Part c1 = add(electrolytic(cu, {118, 392}, 30));
    const Part c2 = add(electrolytic(cu, {488, 455}, 28));
    add(electrolytic(cu, {64, 530}, 30));
    add(serialSticker({514, 138}, QStringLiteral("SN 4016-21736")));

    // Series resistors between the digital connector and its buffers.
    QList<QPointF> resistorTop1, resistorBottom1, resistorTop2, resistorBottom2;
    // Eight resistors 7 pixels apart, with the row centred over its buffer: 165.5 to 214.5 has its
    // middle at 190, and 293.5 to 342.5 at 318. They stand upright, so pin 0 is the upper end and
    // pin 1 the lower.
    for (int i = 0; i < 8; ++i) {
        const Part a = add(chip(cu, {165.5 + i * 7.0, 124}, true, Chip::Resistor));
        resistorTop1 << a.pins[0];
        resistorBottom1 << a.pins[1];
        const Part b = add(chip(cu, {293.5 + i * 7.0, 124}, true, Chip::Resistor));
        resistorTop2 << b.pins[0];
        resistorBottom2 << b.pins[1];
    }
    for (int i = 0; i < 8; ++i) {
        // The first group takes indices 4 to 11 of the long row. The second takes 28 to 35: the
        // short row starts at 19, and 9 more skips its left half.
        const QPointF from1 = topConn.pins[4 + i], from2 = topConn.pins[19 + 9 + i];
        cu.addTrace(Copper::route(from1, resistorTop1[i], 96));
        cu.addTrace(Copper::route(from2, resistorTop2[i], 96));
        // Inputs A1..A8 are pins 2..9, on the lower row counted from the left.
        cu.addTrace(Copper::route(resistorBottom1[i], buf1.pins[18 - i], 140));
        // A 20 pin package numbers its upper row from right to left, so counting down from 18 to
        // 11 walks it from left to right, in step with the resistors.
        cu.addTrace(Copper::route(resistorBottom2[i], buf2.pins[18 - i], 140));
    }
    // Buffer outputs: one bus to the controller, the other dives to the bottom layer.
    for (int i = 0; i < 8; ++i) {
        // Indices 1 to 8 lie on the buffer's lower row, from left to right.
        const QPointF out = buf1.pins[1 + i];
        // The controller has 12 pins a side, numbered left 0 to 11, bottom 12 to 23, right 24 to
        // 35 and top 36 to 47. So 12 * 3 + 2 is the third pin of the top side, counted from the
        // right.
        cu.addTrace(Copper::route(out, mcu.pins[12 * 3 + 2 + i], 246));
        // The extra 1.5 per step widens the spacing from the pins' 3.54 to 5.04, and odd vias sit
        // 7 lower, at y = 265 instead of 258. Neighbouring vias thus end up about 8.6 apart, where
        // in a straight row at pin pitch they would crowd each other.
        const QPointF via(buf2.pins[1 + i].x() - 6 + i * 1.5, 258 + (i % 2) * 7);
        cu.addTrace(Copper::route(buf2.pins[1 + i], via, 240));
        cu.addVia(via);
    }
    // Each buffer's supply comes from the middle pin of its level jumper.
    cu.addTrace(line({jp1.pins[1],
                      jp1.pins[1] + QPointF(0, 20),
                      {buf1.pins[19].x() + 10, 196},
                      {buf1.pins[19].x() + 10, 186},
                      {buf1.pins[19].x(), 186},
                      buf1.pins[19]}),
                2.2);
    // Index 10 is the right end of this buffer's upper row, the end facing its jumper. The first
    // buffer is fed at index 19, the left end of its row.
    cu.addTrace(line({jp2.pins[1],
                      jp2.pins[1] + QPointF(0, 14),
                      {buf2.pins[10].x() + 20, 186},
                      {buf2.pins[10].x(), 186},
                      buf2.pins[10]}),
                2.2);
    // The outer pins, 0 and 2, are the two choices of a jumper; each goes up 16 pixels to a via of
    // its own.
    for (const Part* jp : {&jp1, &jp2}) {
        cu.addTrace(line({jp->pins[0], jp->pins[0] + QPointF(0, -16)}), 2.2);
        cu.addVia(jp->pins[0] + QPointF(0, -16));
        cu.addTrace(line({jp->pins[2], jp->pins[2] + QPointF(0, -16)}), 2.2);
        cu.addVia(jp->pins[2] + QPointF(0, -16));
    }

    // USB: socket to controller, with the supply going down to the regulator.
    for (int i = 0; i < 4; ++i) {
        // Socket pins and the controller's left side are both listed from top to bottom, so
        // pairing i with 3 + i keeps the four traces in order. The first carries the supply and is
        // drawn twice as wide.
        const QPointF target = mcu.pins[3 + i];
        cu.addTrace(Copper::route(usb.pins[i], target, 104, Qt::Horizontal), i == 0 ? 2.6 : 1.3);
    }
    cu.addTrace(Copper::route(xtal.pins[0], mcu.pins[47 - 10], 230, Qt::Vertical));
    cu.addTrace(line(
        {xtal.pins[1], xtal.pins[1] + QPointF(8, 0), {212, 262}, {mcu.pins[38].x(), 262}, mcu.pins[38]}));
    // One capacitor on each side of the crystal, whose centre is x = 172. The upper end goes to a
    // via; the lower end goes down to y = 238, the height of the crystal's pins, and then across
    // to the nearer one.
    for (double x : {128.0, 216.0}) {
        const Part load = add(chip(cu, {x, 226}, true, Chip::Capacitor));
        cu.addTrace(line({load.pins[0], load.pins[0] + QPointF(0, -7)}));
        cu.addVia(load.pins[0] + QPointF(0, -7));
        cu.addTrace(line(
            {load.pins[1], {load.pins[1].x(), 238}, {x < 172 ? xtal.pins[0].x() : xtal.pins[1].x(), 238}}));
    }

    // Controller to converter: the serial interface and its control lines.
    for (int i = 0; i < 5; ++i)
        cu.addTrace(Copper::route(mcu.pins[24 + 2 + i], dac.pins[5 - i], 220 + i * 4.0, Qt::Horizontal));
    // Index 2 is the single lead on the package's upper side; index 0 is the left one of the lower
    // pair.
    cu.addTrace(Copper::route(ldo.pins[2], mcu.pins[38 + 4], 268));
    cu.addTrace(line({ldo.pins[0], ldo.pins[0] + QPointF(0, 10)}), 2.0);
    cu.addVia(ldo.pins[0] + QPointF(0, 10));

    // Converter outputs to the output amplifiers, amplifiers to the analog connector.
    for (int i = 0; i < 4; ++i) {
        cu.addTrace(Copper::route(dac.pins[12 + i * 2], amp1.pins[13 - i * 2], 368));
        cu.addTrace(Copper::route(dac.pins[12 + 4 + i], amp2.pins[8 + i], 372));
        cu.addTrace(Copper::route(amp1.pins[i + 1], bottomConn.pins[2 + i], 452));
        cu.addTrace(Copper::route(amp2.pins[i + 1], bottomConn.pins[11 + i], 452));
        // The same four amplifier pins also feed the row of 18, which starts at index 19, so each
        // of these outputs reaches two contacts of the connector.
        cu.addTrace(Copper::route(amp1.pins[i + 1], bottomConn.pins[19 + 3 + i], 456));
    }
    // Reference into the converter.
    cu.addTrace(Copper::route(vref.pins[7], dac.pins[24 + 4], 390, Qt::Horizontal), 1.8);
    cu.addTrace(Copper::route(vref.pins[6], dac.pins[24 + 6], 398, Qt::Horizontal));

    // Range jumpers switch the amplifiers' gain network.
    const Part rg1 = add(chip(cu, {488, 290}, false, Chip::Resistor));
    const Part rg2 = add(chip(cu, {488, 304}, false, Chip::Resistor));
    cu.addTrace(line({range.pins[0], rg1.pins[1]}));
    cu.addTrace(line({range.pins[3], rg2.pins[1]}));
    cu.addTrace(line({rg1.pins[0],
                      {470, 290},
                      {446, 314},
                      {446, 380},
                      {amp2.pins[13].x() + 20, 400},
                      {amp2.pins[13].x(), 400},
                      amp2.pins[13]}));
    // Runs beside the trace before it, 6 pixels further right at x = 452 and 4 lower at y = 404,
    // so the two do not touch on their way to neighbouring amplifier pins.
    cu.addTrace(line(
        {rg2.pins[0], {474, 304}, {452, 326}, {452, 384}, {amp2.pins[12].x() + 22, 404}, amp2.pins[12]}));
    // The middle pin of the upper row goes up to its via and that of the lower row goes down,
    // which keeps both traces clear of the other row.
    for (int k : {1, 4}) {
        cu.addTrace(line({range.pins[k], range.pins[k] + QPointF(0, k == 1 ? -14 : 14)}), 1.8);
        cu.addVia(range.pins[k] + QPointF(0, k == 1 ? -14 : 14));
    }

    // Power: jack, reverse-polarity diode, regulators, bulk capacitors.
    cu.addTrace(line({jack.pins[0], d1.pins[0]}), 3.6);
    // Widths shrink along the supply path: 3.6 from the jack to the first regulator, 3.0 through
    // the inductor to the second, and 2.6 after it.
    cu.addTrace(line({d1.pins[1], {140, 452}, {140, 470}, reg5.pins[0]}), 3.6);
    cu.addTrace(line({d1.pins[1] + QPointF(4, 0),
                      {c1.pins[1].x() + 22, 430},
                      {c1.pins[1].x() + 22, c1.pins[1].y()},
                      c1.pins[1]}),
                3.0);
    cu.addTrace(line({jack.pins[1], jack.pins[1] + QPointF(0, 18)}), 3.6);
    cu.addVia(jack.pins[1] + QPointF(0, 18));
    cu.addTrace(line({reg5.pins[2], {reg5.pins[2].x(), 478}, l1.pins[0]}), 3.0);
    cu.addTrace(line({l1.pins[1], {250, 478}, {266, 462}, {420, 462}, {450, 432}, regA.pins[0]}), 3.0);
    cu.addTrace(line({regA.pins[2], {regA.pins[2].x(), 440}, {c2.pins[0].x(), 426}, c2.pins[0]}), 2.6);
    cu.addTrace(line({usb.pins[0], {96, usb.pins[0].y()}, {96, 330}, {c1.pins[0].x(), 356}, c1.pins[0]}),
                2.6);
    cu.addTrace(line({regA.pins[3], {regA.pins[3].x(), 366}, {440, 366}}), 2.6);
    cu.addTrace(line({led.pins[0], {led.pins[0].x() + 18, led.pins[0].y()}}));
    // Placed relative to the LED's pin, so the resistor and its traces follow if the LED is moved.
    const Part rLed = add(chip(cu, {led.pins[0].x() + 24, led.pins[0].y() - 1}, false, Chip::Resistor));
    cu.addTrace(line({rLed.pins[1],
                      {rLed.pins[1].x() + 14, rLed.pins[1].y()},
                      {mcu.pins[47].x() - 12, 236},
                      {mcu.pins[47].x() - 12, 262},
                      mcu.pins[45]}));
    // The drop shrinks from 26 pixels for the leftmost pin to 14 for the rightmost. Each trace
    // then turns right below those of the pins to its right, so none of them cross.
    for (int i = 0; i < 4; ++i)
        cu.addTrace(line({subUsb.pins[i],
                          subUsb.pins[i] + QPointF(0, 14 + (3 - i) * 4.0),
                          {124, subUsb.pins[i].y() + 14 + (3 - i) * 4.0}}));

    // Decoupling next to every chip's supply pins, each with its ground via.
    const QList<QPointF> decoupling{{146, 250}, {210, 326}, {262, 236}, {354, 236}, {290, 370}, {350, 306},
                                    {200, 408}, {394, 408}, {420, 322}, {190, 430}, {496, 430}};
    for (const QPointF& at : decoupling) {
        const Part cap = add(chip(cu, at, false, Chip::Capacitor));
        cu.addVia(cap.pins[0] + QPointF(-6, 0));
        cu.addTrace(line({cap.pins[0], cap.pins[0] + QPointF(-6, 0)}));
    }
    // This capacitor and the small parts after it get pads but no traces, so their pins are not
    // kept.
    add(chip(cu, {118, 478}, true, Chip::Capacitor, true));
    add(chip(cu, {190, 500}, true, Chip::Capacitor, true));
    add(chip(cu, {440, 300}, true, Chip::Resistor));
    add(chip(cu, {400, 300}, true, Chip::Resistor));
    add(chip(cu, {270, 300}, false, Chip::Resistor));
    add(chip(cu, {270, 312}, false, Chip::Resistor));
    add(chip(cu, {100, 158}, true, Chip::Capacitor));
    add(chip(cu, {120, 330}, false, Chip::Resistor));
    add(chip(cu, {120, 342}, false, Chip::Resistor));
    // Stitching vias along the board's edges tie the ground pour together.
    for (double x = 60; x < 520; x += 24) {
        // The row at y = 12 gets vias at x = 60, 84 and 516 and skips the stretch beside the top
        // connector, whose flange spans about x = 107 to 485. The row at y = 110 gets all twenty.
        if (x < 95 || x > 495)
            cu.addVia({x, 12});
        cu.addVia({x, 110});
    }
    for (double y = 330; y < 400; y += 18)
        cu.addVia({20, y});
    for (double y = 150; y < 270; y += 22)
        cu.addVia({544, y});

    // Silkscreen.
    label({446, 196}, QStringLiteral("QX-4016"), 13, true);
    label({446, 212}, QStringLiteral("USB ANALOG OUTPUT"), 5.2);
    label({446, 222}, QStringLiteral("REV C  16-BIT 8CH"), 4.6);
    // An offset of 14 is close to the jumper's pin pitch of 13.85, so each voltage is centred
    // above an outer pin.
    for (QPointF jp : {jp1Centre, jp2Centre}) {
        label(jp + QPointF(-14, -16), QStringLiteral("3.3V"), 5.2, true);
        label(jp + QPointF(14, -16), QStringLiteral("5V"), 5.2, true);
    }
    label(jp1Centre + QPointF(0, 15), QStringLiteral("JP1  D8-15"), 4.6);
    label(jp2Centre + QPointF(0, 15), QStringLiteral("JP2  D0-7"), 4.6);
    label(rangeCentre + QPointF(0, -26), QStringLiteral("RANGE"), 5.2, true);
    label(rangeCentre + QPointF(-15, 22), QStringLiteral("±5"), 4.8, true);
    label(rangeCentre + QPointF(14, 22), QStringLiteral("10V"), 4.8, true);
    label(rangeCentre + QPointF(-27, 0), QStringLiteral("JP3"), 4.4, false, -90);
    label({126, 100}, QStringLiteral("J2  DIGITAL I/O"), 5.2, true);
    label({142, 499}, QStringLiteral("J3  ANALOG OUT"), 5.2, true);
    label({104, 238}, QStringLiteral("J1 USB"), 5.0, true);
    label({46, 412}, QStringLiteral("12V DC"), 5.0, true);
    label({58, 212}, QStringLiteral("J4 USB2"), 4.4);
    label({50, 143}, QStringLiteral("PWR  LED1"), 4.4);
    label(mcu.pins[0] + QPointF(-4, -40), QStringLiteral("U1"), 4.6);
    label({190, 184}, QStringLiteral("U2"), 4.4);
    label({318, 184}, QStringLiteral("U3"), 4.4);
    label({318, 306}, QStringLiteral("U4"), 4.6);
    label({232, 456}, QStringLiteral("U5"), 4.4);
    label({362, 456}, QStringLiteral("U6"), 4.4);
    label({420, 372}, QStringLiteral("U7"), 4.4);
    label({165, 426}, QStringLiteral("U8"), 4.4);
    label({462, 380}, QStringLiteral("U9"), 4.4);
    label({172, 221}, QStringLiteral("Y1"), 4.4);
    label({116, 440}, QStringLiteral("D1"), 4.4);
    label({220, 494}, QStringLiteral("L1"), 4.4);
    label({118, 370}, QStringLiteral("C1"), 4.4);
    label({488, 430}, QStringLiteral("C2"), 4.4);
    label({64, 508}, QStringLiteral("C3"), 4.4);
    // The plus signs are placed from pin 0, the upper pad of the capacitor, which is opposite the
    // dark band painted on the can.
    label({c1.pins[0].x() + 14, c1.pins[0].y() + 6}, QStringLiteral("+"), 6, true);
    label({c2.pins[0].x() + 13, c2.pins[0].y() + 6}, QStringLiteral("+"), 6, true);
    label({jack.pins[0].x() + 2, jack.pins[0].y() - 14}, QStringLiteral("+"), 6, true);
}
