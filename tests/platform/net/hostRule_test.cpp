#include "net/admission.h"
#include "net/hostRule.h"

#include <gmock/gmock.h>

namespace
{
using namespace net;

TEST(HostNames, AreAddressesThisMachineAndWhatWasAsked)
{
    const HostNames names("studio.example, Cam-2.lan,,bad name,[::1", "Hall.corp");
    // clang-format off
    for (const char *pcHost : {"127.0.0.1", "127.0.0.1:8080", "192.0.2.7", "[::1]", "[fe80::1]:8443", "localhost",
             "LOCALHOST:1", "hall.corp", "hall.corp.local", "HALL.local:80", "studio.example:8443", "cam-2.lan"})
        EXPECT_TRUE(names.has(pcHost)) << pcHost;
    for (const char *pcHost :
         {"", ":80", "evil.example", "evil.example:80", "127.0.0.1.evil.example", "localhost.evil.example",
          "127.0.0.1:", "127.0.0.1:80:80", "127.0.0.1:99999", "127.0.0.1:8x", "127.0.0.1, evil.example", "1.2.3",
          "0x7f000001", "127.0.0.01", "[::1", "::1", "[127.0.0.1]", "[::1]x", "[]", "user@127.0.0.1",
          "localhost ", "localhost/", "bad name", "studio.example.", "hall"})
        EXPECT_FALSE(names.has(pcHost)) << pcHost;
    // clang-format on
}

TEST(Origin, MustBeSchemeHostAndPortOfTheRequest)
{
    // clang-format off
    constexpr struct { const char *pcOrigin, *pcHost; bool bTls, bSame; } ORIGINS[] = {
        {"http://127.0.0.1:8080", "127.0.0.1:8080", false, true},
        {"http://Camera.local", "camera.local:80", false, true},
        {"https://camera.local:443", "camera.local", true, true}, {"https://[::1]:8443", "[::1]:8443", true, true},
        {"http://127.0.0.1:8080", "127.0.0.1:8080", true, false}, // another scheme
        {"https://camera.local", "camera.local", false, false},
        {"http://127.0.0.1:8081", "127.0.0.1:8080", false, false}, // another program of this machine
        {"http://127.0.0.1", "127.0.0.1:8080", false, false}, {"http://localhost:8080", "127.0.0.1:8080", false, false},
        {"http://[127.0.0.1]:8080", "127.0.0.1:8080", false, false}, {"null", "127.0.0.1:8080", false, false},
        {"", "127.0.0.1:8080", false, false}, {"http://", "", false, false},
        {"http://127.0.0.1:8080@evil.example", "127.0.0.1:8080", false, false},
        {"http://evil.example", "127.0.0.1:8080", false, false},
        {"http://127.0.0.1:8080/", "127.0.0.1:8080", false, false},
    };
    // clang-format on
    for (const auto &[pcOrigin, pcHost, bTls, bSame] : ORIGINS)
        EXPECT_EQ(isSameOrigin(pcOrigin, pcHost, bTls), bSame) << pcOrigin << " to " << pcHost;
}

TEST(Origin, ThatIsNotSentLeavesTheDecisionToTheBrowsersOwnWord)
{
    // clang-format off
    const struct { std::optional<std::string> strOrigin, strSite; bool bOwn; } SITES[] = {
        {{}, {}, true}, // no browser
        {{}, "same-origin", true}, {{}, "none", true}, {{}, "cross-site", false},
        {{}, "same-site", false}, // another port of this machine is the same site
        {{}, "nonsense", false}, {"http://camera", "same-origin", true}, {"http://camera", {}, true},
        {"http://camera", "cross-site", false}, {"http://evil.example", "same-origin", false},
    };
    // clang-format on
    for (const auto &[strOrigin, strSite, bOwn] : SITES)
        EXPECT_EQ(isOwnPage(strOrigin, strSite, "camera", false), bOwn)
            << strOrigin.value_or("-") << " " << strSite.value_or("-");
}

TEST(OriginRule, AllowsTheHostItselfAndTheCamera)
{
    // clang-format off
    constexpr struct { const char *pcOwn, *pcOrigin, *pcHost; bool bAllowed; } RULES[] = {
        {"127.0.0.1", "http://localhost", "127.0.0.1:12345", true},
        {"127.0.0.1", "https://127.0.0.1:8443", "localhost:12345", true},
        {"127.0.0.1", "http://[::1]:8080", "localhost", true},
        {"127.0.0.9", "http://127.0.0.9", "127.0.0.9:12345", true},
        {"127.0.0.9", "http://localhost", "127.0.0.9:12345", false},
        {"127.0.0.9", "http://127.0.0.1:3000", "127.0.0.9:12345", false},
        {"10.0.0.5", "http://10.0.0.5:8080", "10.0.0.5:12345", true},
        {"10.0.0.5", "http://10.0.0.6", "10.0.0.5:12345", false}, {"10.0.0.5", "http://10.0.0.5", "studio:12345", true},
        {"0.0.0.0", "http://LOCALHOST:8080", "10.0.0.5:12345", true},
        {"0.0.0.0", "http://studio.local:8080", "Studio.Local:12345", true},
        {"0.0.0.0", "http://STUDIO", "studio", true}, {"0.0.0.0", "https://[fe80::1]", "[FE80::1]:12345", true},
        {"127.0.0.1", "http://camera", "camera:12345", false}, // a name that leads here, but is not ours
        {"127.0.0.1", "http://evil.example:12345", "evil.example:12345", false},
        {"127.0.0.1", "http://localhost", "evil.example", false},
        {"127.0.0.1", "http://studio", "studio.evil.example", false}, {"127.0.0.1", "http://localhost", "", false},
        {"127.0.0.1", "http://0.0.0.0", "127.0.0.1", false}, {"127.0.0.1", "", "127.0.0.1", false},
        {"127.0.0.1", "null", "127.0.0.1", false}, {"127.0.0.1", "localhost", "127.0.0.1", false},
        {"127.0.0.1", "file://", "127.0.0.1", false}, {"127.0.0.1", "ftp://localhost", "localhost", false},
        {"127.0.0.1", "http://", "", false}, {"127.0.0.1", "http://127.0.0.1.evil.example", "127.0.0.1", false},
        {"127.0.0.1", "http://localhost.evil.example", "localhost", false},
        {"127.0.0.1", "http://evil.example", "127.0.0.1", false},
        {"127.0.0.1", "http://evil.example#localhost", "127.0.0.1", false},
        {"127.0.0.1", "http://localhost@evil.example", "127.0.0.1", false},
        {"127.0.0.1", "http://localhost:80@evil.example", "127.0.0.1", false},
        {"127.0.0.1", "http://localhost,http://evil.example", "127.0.0.1", false},
        {"127.0.0.1", "http://[::1", "127.0.0.1", false},
    };
    // clang-format on
    for (const auto &[pcOwn, pcOrigin, pcHost, bAllowed] : RULES)
        EXPECT_EQ(OriginRule(pcOwn, "Studio").allows(pcOrigin, pcHost), bAllowed)
            << pcOwn << ": " << pcOrigin << " to " << pcHost;
    EXPECT_FALSE(OriginRule("127.0.0.1", "").allows("http://.local", ".local")) << "a machine without a name";
}

TEST(Admission, OneMachineCannotTakeAllConnections)
{
    Admission admission("192.0.2.9", 16, 128);
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(admission.mayEnter("192.0.2.1"));
        admission.enter("192.0.2.1");
    }
    EXPECT_FALSE(admission.mayEnter("192.0.2.1"));
    EXPECT_TRUE(admission.mayEnter("192.0.2.2"));
    admission.leave("192.0.2.1");
    EXPECT_TRUE(admission.mayEnter("192.0.2.1"));
    for (int i = 15; i < 128; ++i) {
        const char *pcHere = i % 2 ? "127.0.0.1" : "192.0.2.9";
        ASSERT_TRUE(admission.mayEnter(pcHere)) << i;
        admission.enter(pcHere);
    }
    EXPECT_FALSE(admission.mayEnter("127.0.0.1"));
}
} // namespace
