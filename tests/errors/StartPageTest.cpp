/*
 * Checks the update notice, labels and links of the start page, and how the state of the network
 * becomes a connection code. ParseDownloadPage takes version and date from the page text, and
 * RunUpdateCheck compares the date with that of the program. The update tests hand it their own
 * connection and fetch functions, so page text and timeouts come from the fixture and not from a
 * network. One connection test also asks the real machine and accepts any of four codes.
 */
#include "errors/StartPage.h"

#include "core/App.h"
#include "maintenance/InternetConnection.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace errors;

namespace {

// Builds a small page with the version and date right behind the marker. The version is fixed at
// 4.20.1; tests vary the marker and the date.
QString page(const QString& marker, const QString& date)
{
    return u"<html><body><A HREF=\"x\">" + marker + u"4.20.1 &nbsp;" + date + u" &nbsp;</body></html>";
}

// Ends with a blank, so the version starts directly behind it.
const QString kMarker = QStringLiteral("KVQPC - Update</A>&nbsp;Programmversion ");

// The parser gives a version and date together or nothing: a missing marker, an unreadable date
// and a page that breaks off all lead to no result.
TEST(StartPageTest, DownloadPageIsParsedByTheMarkerWhateverItsCase)
{
    struct Case {
        QString text;
        bool found;
        QString version;
        QDate date;
    };
    const Case cases[] = {
        {page(kMarker, QStringLiteral("15.06.2023")), true, QStringLiteral("4.20.1"), QDate(2023, 6, 15)},
        {page(kMarker.toLower(), QStringLiteral("02.05.2023")), true, QStringLiteral("4.20.1"), QDate(2023, 5, 2)},
        {page(QStringLiteral("KVQPC - Download</A>"), QStringLiteral("15.06.2023")), false, {}, {}},
        {page(kMarker, QStringLiteral("xx.yy.zzzz")), false, {}, {}},
        {kMarker + u"4.2", false, {}, {}},  // the page ends behind the marker
        {QString(), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseDownloadPage(c.text);
        // Fatal on a mismatch, so the fields are compared just where a result was expected and
        // found.
        ASSERT_EQ(parsed.has_value(), c.found) << c.text.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->version, c.version);
            EXPECT_EQ(parsed->date, c.date);
        }
    }
}

class UpdateCheckTest : public testing::Test {
protected:
    // The functions capture the fixture, so they read connection and pageText when they are
    // called. A test can change both between two checks.
    UpdateNotice check()
    {
        UpdateCheckServices services;
        services.internetConnected = [this] { return connection; };
        services.fetchPage = [this](const QString& url, int timeoutMs) -> platform::Result<QString> {
            requests.append(url);
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
            // has to return a result.
            EXPECT_GT(timeoutMs, 0);
            if (!pageText)
                return platform::Error{-1, QStringLiteral("Zeitüberschreitung")};
            return *pageText;
        };
        return RunUpdateCheck(t.app, services);
    }
    testing_support::TestApp t;
    int connection = 1;
    // No value stands for a fetch that fails; an empty string would be a page without content.
    std::optional<QString> pageText;
    QStringList requests;
};

// The program date of the test app is 02.05.2023, so 03.05. gives a notice while the same day and
// the day before do not. The page version is 4.20.1 in every readable case, so the date decides.
TEST_F(UpdateCheckTest, ANoticeOnlyForALaterProgramDate)
{
    struct Case {
        std::optional<QString> text;  // none: the fetch timed out
        bool notice;
    };
    const Case cases[] = {
        {page(kMarker, QStringLiteral("03.05.2023")), true},
        {page(kMarker.toUpper(), QStringLiteral("31.12.2023")), true},
        {page(kMarker, QStringLiteral("02.05.2023")), false},
        {page(kMarker, QStringLiteral("01.05.2023")), false},
        {QStringLiteral("<html>keine Angabe</html>"), false},
        {QStringLiteral("\x01\x02 garbage"), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        pageText = c.text;
        // The first and last status are compared below, and they must belong to this pass.
        t.ui.statusHistory.clear();
        const UpdateNotice n = check();
        EXPECT_EQ(n.UpdateAvailable, c.notice) << (c.text ? c.text->toStdString() : "timeout");
        if (c.notice) {
            EXPECT_EQ(n.lblUpdate, QStringLiteral("Im Internet ist eine neue Programmversion verfügbar!"));
            EXPECT_EQ(n.lblUpdate2,
                      QStringLiteral(" Bitte klicken Sie hier\n  und folgen Sie den Anweisungen \n  für das Update."));
        } else {
            EXPECT_TRUE(n.lblUpdate.isEmpty());
            EXPECT_TRUE(n.lblUpdate2.isEmpty());
        }
        EXPECT_EQ(t.ui.statusHistory.value(0), QStringLiteral("Checke Updates..."));
        // The status returns to ready after a timeout or an unreadable page too, so the start page
        // does not stay in the checking state.
        EXPECT_EQ(t.ui.statusHistory.last(), QStringLiteral("Bereit"));
        // Holds the connection code even when the fetch failed: it tells of the connection, not of
        // the page.
        EXPECT_EQ(t.app.InternetAvailable, 1);
    }
    EXPECT_EQ(requests.first(), QStringLiteral("https://eintragungshilfen.orvando.example/schulen/download.htm"));
}

TEST_F(UpdateCheckTest, NoConnectionOrTerminalServerMeansNoRequest)
{
    pageText = page(kMarker, QStringLiteral("31.12.2023"));
    connection = 0;
    // A value that differs from the expected 0 shows that the check really writes the code.
    t.app.InternetAvailable = 3;
    EXPECT_FALSE(check().UpdateAvailable);
    EXPECT_EQ(t.app.InternetAvailable, 0);
    EXPECT_EQ(t.ui.statusHistory.last(), QStringLiteral("Bereit"));

    connection = 1;
    t.app.TerminalServerMode = true;
    t.ui.statusHistory.clear();
    EXPECT_FALSE(check().UpdateAvailable);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(t.ui.statusHistory.isEmpty());
    // The connection function would give 1 here. The 0 from the first half remains, so in terminal
    // server mode the check ends before it stores a code or sets a status.
    EXPECT_EQ(t.app.InternetAvailable, 0);
}

TEST(InternetConnectionTest, TheSystemStateGivesTheConnectionCode)
{
    using maintenance::ConnectionState;
    using Reach = ConnectionState::Reach;
    struct Case {
        ConnectionState state;
        int code;
    };
    // A proxy outweighs a mobile network, and it turns Site from 0 into 3. It does not help when
    // the state is Disconnected.
    const Case cases[] = {
        {{Reach::Online, false, false}, 1},
        {{Reach::Online, true, false}, 2},   // a mobile network is a modem
        {{Reach::Online, false, true}, 3},   // through a proxy
        {{Reach::Online, true, true}, 3},
        {{Reach::Unknown, false, false}, 1},  // an unreadable state must not hide the update check
        {{Reach::Disconnected, false, false}, 0},
        {{Reach::Disconnected, true, true}, 0},  // a proxy setting is no connection
        {{Reach::Local, false, false}, 0},
        {{Reach::Site, false, false}, 0},
        {{Reach::Site, false, true}, 3},  // behind a proxy the system's own test may fail
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maintenance::IsInternetConnected([&] { return c.state; }), c.code)
            << int(c.state.reach) << ' ' << c.state.cellular << ' ' << c.state.proxy;
    }
    // The disconnected state has a flag of its own instead of an empty set; both lead to code 0.
    EXPECT_EQ(maintenance::ConnectionFlagsOf({Reach::Disconnected, false, false}), maintenance::ConnectionOffline);
    // Whatever the machine's state, the real probe answers with one of the codes.
    const int real = maintenance::IsInternetConnected();
    EXPECT_TRUE(real == 0 || real == 1 || real == 2 || real == 3) << real;
}

TEST(InternetConnectionTest, TheFirstMatchingFlagGivesTheCode)
{
    using namespace maintenance;
    // Several flags can be set at once, so the order of the tests matters: a busy modem comes
    // before the proxy, and the proxy before the local network. The offline flag does not cancel a
    // local network, as offline with it still gives 1.
    const std::pair<unsigned, int> cases[] = {
        {0x00, 0},
        {ConnectionLan, 1},
        {ConnectionModem, 2},
        {ConnectionLan | ConnectionProxy, 3},  // a local network through a proxy
        {ConnectionModemBusy | ConnectionModem | ConnectionProxy, 4},
        {ConnectionRasInstalled, 0},           // remote access installed, nothing connected
        {ConnectionOffline | ConnectionLan, 1},
        {ConnectionOffline, 0},
    };
    for (const auto& [flags, code] : cases)
        EXPECT_EQ(ConnectionCodeFromFlags(flags), code) << flags;
}

// Flags and version are set before the labels are loaded, because the labels are returned as
// finished texts.
TEST(StartPageLabelsTest, LabelsOfTheProgramAndTheTables)
{
    testing_support::TestApp t;
    t.app.version = {4, 1, 7};
    t.app.startup.ShowDiagnosticErrors = true;
    t.app.school.SchoolIsClosing = true;
    const StartPageLabels labels = LoadStartPageLabels(t.app);
    EXPECT_EQ(labels.programName, QStringLiteral("KVQPC Testversion"));
    EXPECT_EQ(labels.version, QStringLiteral("Version 4.1.7"));
    EXPECT_EQ(labels.programDate, QStringLiteral("Stand 02.05.2023"));
    // Compares just the beginning, which leaves the date of the key tables open.
    EXPECT_TRUE(labels.keyTablesDate.startsWith(u"Stand der Schlüsseltabellen "));
    EXPECT_FALSE(labels.checklistVisible);
    EXPECT_EQ(ChecklistDocumentUrl(t.app),
              QStringLiteral("https://eintragungshilfen.orvando.example/schulen/KVQPC32 To Do-Liste.pdf"));
    // Leads to the same page the update check reads, with an anchor added.
    EXPECT_EQ(UpdateLinkUrl(t.app), QStringLiteral("https://eintragungshilfen.orvando.example/schulen/download.htm#D91"));
}

}  // namespace
