// The simulations of the office desk program: network settings and signing in.
#include "simulation_content.h"
#include "simulation_drawing.h"

#include "simulation/zone.h"

namespace corvala::demo {

using namespace screens;
using namespace zones;

namespace {

constexpr const char* EmptyAddress = "   .   .   .   ";
const QRect AddressBox(150, 146, 130, 22);
const QRect GatewayBox(150, 178, 130, 22);

QImage networkDialog(bool fixedAddress, const QString& status, const QString& address = EmptyAddress,
                     const QString& gateway = EmptyAddress)
{
    QImage image = window("Harbor Desk - Network Settings", {"File", "Tools", "Help"}, status);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect group(20, 56, 400, 170);
    p.setPen(Shadow);
    p.drawRect(group);
    p.fillRect(30, 48, 110, 16, Face);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(QRect(34, 48, 110, 16), Qt::AlignVCenter, "Office network");
    for (int i = 0; i < 2; ++i) {
        const QRect circle(36, 82 + i * 30, 13, 13);
        p.setBrush(Qt::white);
        p.setPen(Shadow);
        p.drawEllipse(circle);
        if ((i == 1) == fixedAddress) {
            p.setBrush(Qt::black);
            p.drawEllipse(circle.adjusted(4, 4, -4, -4));
        }
        p.setPen(Qt::black);
        p.drawText(QRect(56, 78 + i * 30, 300, 20), Qt::AlignVCenter,
                   i == 0 ? "Obtain an address automatically" : "Use this address:");
    }
    p.setPen(fixedAddress ? Qt::black : Shadow);
    p.drawText(QRect(56, 146, 90, 22), Qt::AlignVCenter, "IP address:");
    field(p, AddressBox, address, fixedAddress);
    p.drawText(QRect(56, 178, 90, 22), Qt::AlignVCenter, "Gateway:");
    field(p, GatewayBox, gateway, fixedAddress);
    button(p, QRect(440, 60, 80, 24), "OK");
    button(p, QRect(440, 92, 80, 24), "Cancel");
    return image;
}

QJsonObject addressField(int target, const QRect& box, const QString& address)
{
    return entry(zkAddress, target, box.adjusted(1, 1, -1, -1), tfFontName | tfFontSize | tfAnswer,
                 {{"FontName", AddressFontName}, {"FontSize", 10}, {"AnswerText", address}});
}

const QRect SignInBox(130, 40, 340, 190);

QRect signInClient()
{
    return SignInBox.adjusted(3, 22, -3, -3);
}

// The frame of a field of the sign-in dialog, and the field inside it.
QRect signInFrame(int row)
{
    return QRect(signInClient().left() + 130, signInClient().top() + 46 + row * 30, 190, 22);
}

QRect signInField(int row)
{
    return signInFrame(row).adjusted(1, 1, -1, -1);
}

QRect signInButton(int column)
{
    return QRect(signInClient().left() + 150 + column * 90, signInClient().bottom() - 32, 80, 24);
}

// The sign-in dialog of the office network; fields without a text are drawn empty.
QImage signInDialog(const QString& title, const QStringList& labels, const QString& message, const QString& confirm,
                    const QStringList& texts = {})
{
    QImage image = window("Harbor Desk", {"File", "Help"}, "Not signed in");
    const QRect client = dialog(image, SignInBox, title);
    QPainter p(&image);
    const QRect banner(client.left(), client.top(), client.width(), 34);
    p.fillRect(banner, Qt::white);
    p.setPen(Caption);
    p.setFont(uiFont(10, true));
    p.drawText(banner.adjusted(12, 0, -12, 0), Qt::AlignVCenter, message);
    p.setFont(uiFont());
    for (int i = 0; i < labels.size(); ++i) {
        p.setPen(Qt::black);
        p.drawText(QRect(client.left() + 12, signInFrame(i).top(), 110, 22), Qt::AlignVCenter, labels[i]);
        field(p, signInFrame(i), i < texts.size() ? texts[i] : QString());
    }
    button(p, signInButton(0), confirm);
    button(p, signInButton(1), "Cancel");
    return image;
}

}  // namespace

// An elliptic option button, two address fields and a button.
DemoSimulation NetworkSettingsSimulation()
{
    DemoSimulation simulation{"network", "0x0109", {}};
    const QRect noteArea(300, 236, 290, 52);
    // 1: the round option button (an elliptic zone) or its label.
    simulation.add(networkDialog(false, "Connected"), noteArea, "Give this computer a fixed address: choose Use this address.",
                   {ellipse(zkClick, 2, QRect(QPoint(35, 111), QPoint(50, 126))),
                    zone(zkClick, 2, rectangle(QRect(QPoint(54, 108), QPoint(170, 128))))});
    // 2: type the address and the gateway (Tab moves on from octet to octet), then confirm with OK.
    simulation.add(networkDialog(true, "Connected"), noteArea,
                   "Type the address 192.168.100.125 and the gateway 192.168.100.1, then click OK.",
                   {addressField(3, AddressBox, "192.168.100.125"), addressField(3, GatewayBox, "192.168.100.1"),
                    zone(zkClick, 3, rectangle(QRect(QPoint(440, 60), QPoint(520, 84))))});
    // 3: saved; reaching this frame ends the simulation.
    QImage saved = networkDialog(true, "Address 192.168.100.125 in use", "192.168.100.125", "192.168.100.1");
    messageBox(saved, "Network Settings", "The new address is in use.");
    simulation.add(saved, noteArea, "Well done!", {zone(zkClick, 3, rectangle(QRect(QPoint(270, 195), QPoint(350, 219))))});
    return simulation;
}

// Fields judged by a button, a password typed with its capitals, a new password retyped to
// confirm it, and a wait with the hourglass. An older format: rectangles only, timers lead to
// the next frame.
DemoSimulation SignInSimulation()
{
    DemoSimulation simulation{"signin", "0x0108", {}};
    const QRect noteArea(130, 240, 340, 50);
    constexpr int IBeam = 4, Hourglass = 11;
    constexpr std::uint32_t Password = tfMasked | tfBorder | tfFontSize;
    const QJsonObject size{{"FontSize", 10}};

    // 1: user name and password, judged when Sign In is clicked.
    simulation.add(signInDialog("Sign in to Harbor Network", {"User name:", "Password:"}, "Welcome to the office network",
                                "Sign In"),
                   noteArea, "Sign in as mlopez with the password Harbor7 (mind the capital H), then click Sign In.",
                   {withCursor(entry(zkText, 2, signInField(0), tfAnswer | tfRequired | tfBorder | tfFontSize,
                                     with(size, {{"AnswerText", "mlopez"}})),
                               IBeam),
                    entry(zkText, 2, signInField(1), Password | tfAnswer | tfRequired | tfCaseSensitive,
                          with(size, {{"AnswerText", "Harbor7"}})),
                    zone(zkClick, 2, rectangle(signInButton(0))), zone(zkWrongClick, 0, rectangle(signInButton(1)))});
    // 2: any new password, confirmed with Enter.
    simulation.add(signInDialog("Password expired", {"New password:"}, "Choose a new password", "OK"), noteArea,
                   "Your password has expired. Type a new password of your own and press Enter.",
                   {entry(zkTextEnter, 3, signInField(0), Password | tfAnyText, size), zone(zkClick, 3, rectangle(signInButton(0))),
                    zone(zkWrongClick, 0, rectangle(signInButton(1)))});
    // 3: the same password once more.
    simulation.add(signInDialog("Password expired", {"New password:", "Confirm:"}, "Choose a new password", "OK",
                                {QString(8, QChar(0x2022))}), noteArea,
                   "Type the new password again to confirm it and press Enter.",
                   {entry(zkTextEnter, 4, signInField(1), Password | tfAnswerFrom | tfRequired,
                          with(size, {{"SourceFrame", 2}, {"SourceZone", 1}})),
                    zone(zkClick, 4, rectangle(signInButton(0))), zone(zkWrongClick, 0, rectangle(signInButton(1)))});
    // 4: signing in; in this format a timer leads to the next frame.
    QImage waiting = window("Harbor Desk", {"File", "Help"}, "Signing in...");
    messageBox(waiting, "Harbor Network", "Signing in as mlopez...", 40);
    simulation.add(waiting, noteArea, {}, {withCursor(with(zone(zkTimer, 5), {{"TimerDelay", 12}}), Hourglass)});
    // 5: signed in; the chime plays and the simulation ends here.
    QImage welcome = window("Harbor Desk", {"File", "Help"}, "Signed in as mlopez");
    messageBox(welcome, "Harbor Network", "Welcome, Maria Lopez. Your new password is in use.");
    simulation.add(welcome, noteArea, "Well done!", {with(zone(zkSound, 5), {{"SoundFile", ChimeSoundFile}})});
    return simulation;
}

// The test's short task in the same dialog: the gateway of a computer with a fixed address.
DemoSimulation GatewaySimulation()
{
    DemoSimulation simulation{"gateway", "0x0109", {}};
    const QRect noteArea(300, 236, 290, 52);
    simulation.add(networkDialog(true, "Connected", "192.168.100.125"), noteArea,
                   "Type the gateway 192.168.100.1, then click OK.",
                   {addressField(2, GatewayBox, "192.168.100.1"),
                    zone(zkClick, 2, rectangle(QRect(QPoint(440, 60), QPoint(520, 84))))});
    QImage saved = networkDialog(true, "Gateway 192.168.100.1 in use", "192.168.100.125", "192.168.100.1");
    messageBox(saved, "Network Settings", "The gateway is in use.");
    simulation.add(saved, noteArea, "", {});
    return simulation;
}

QImage NetworkSettingsPicture()
{
    return networkDialog(true, "Connected", "192.168.100.125", "192.168.100.1");
}

}  // namespace corvala::demo
