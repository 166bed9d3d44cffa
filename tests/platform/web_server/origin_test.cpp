#include "origin.h"

#include <gmock/gmock.h>

namespace
{
using namespace web;
using testing::ElementsAre;

TEST(HostNames, AreAddressesThisMachineAndWhatWasAsked)
{
    const HostNames names("studio.example, Cam-2.lan,,bad name,[::1", "Hall.corp");
    for (const char *pcHost :
         {"127.0.0.1", "127.0.0.1:8080", "192.0.2.7", "[::1]", "[fe80::1]:8443", "localhost", "LOCALHOST:1",
          "hall.corp", "hall.corp.local", "HALL.local:80", "studio.example:8443", "cam-2.lan"})
        EXPECT_TRUE(names.has(pcHost)) << pcHost;
    for (const char *pcHost : {"",
                               ":80",
                               "evil.example",
                               "evil.example:80",
                               "127.0.0.1.evil.example",
                               "localhost.evil.example",
                               "127.0.0.1:",
                               "127.0.0.1:80:80",
                               "127.0.0.1:99999",
                               "127.0.0.1:8x",
                               "127.0.0.1, evil.example",
                               "1.2.3",
                               "0x7f000001",
                               "127.0.0.01",
                               "[::1",
                               "::1",
                               "[127.0.0.1]",
                               "[::1]x",
                               "[]",
                               "user@127.0.0.1",
                               "localhost ",
                               "localhost/",
                               "bad name",
                               "studio.example.",
                               "hall"})
        EXPECT_FALSE(names.has(pcHost)) << pcHost;
}

TEST(Origin, MustBeSchemeHostAndPortOfTheRequest)
{
    struct tagROW_S {
        const char *pcOrigin, *pcHost;
        bool bTls, bSame;
    };
    constexpr tagROW_S ROWS[] = {
        {"http://127.0.0.1:8080", "127.0.0.1:8080", false, true},
        {"http://Camera.local", "camera.local:80", false, true},
        {"https://camera.local:443", "camera.local", true, true},
        {"https://[::1]:8443", "[::1]:8443", true, true},
        {"http://127.0.0.1:8080", "127.0.0.1:8080", true, false}, // another scheme
        {"https://camera.local", "camera.local", false, false},
        {"http://127.0.0.1:8081", "127.0.0.1:8080", false, false}, // another program of this machine
        {"http://127.0.0.1", "127.0.0.1:8080", false, false},
        {"http://localhost:8080", "127.0.0.1:8080", false, false},
        {"null", "127.0.0.1:8080", false, false},
        {"", "127.0.0.1:8080", false, false},
        {"http://", "", false, false},
        {"http://127.0.0.1:8080@evil.example", "127.0.0.1:8080", false, false},
        {"http://evil.example", "127.0.0.1:8080", false, false},
        {"http://127.0.0.1:8080/", "127.0.0.1:8080", false, false},
    };
    for (const auto &[pcOrigin, pcHost, bTls, bSame] : ROWS)
        EXPECT_EQ(isSameOrigin(pcOrigin, pcHost, bTls), bSame) << pcOrigin << " to " << pcHost;
}

TEST(Origin, ThatIsNotSentLeavesTheDecisionToTheBrowsersOwnWord)
{
    typedef std::optional<std::string> Text;
    struct tagROW_S {
        Text strOrigin, strSite;
        bool bOwn;
    };
    const tagROW_S ROWS[] = {
        {{}, {}, true}, // no browser
        {{}, "same-origin", true},
        {{}, "none", true},
        {{}, "cross-site", false},
        {{}, "same-site", false}, // another port of this machine is the same site
        {{}, "nonsense", false},
        {"http://camera", "same-origin", true},
        {"http://camera", {}, true},
        {"http://camera", "cross-site", false},
        {"http://evil.example", "same-origin", false},
    };
    for (const auto &[strOrigin, strSite, bOwn] : ROWS)
        EXPECT_EQ(isOwnPage(strOrigin, strSite, "camera", false), bOwn)
            << strOrigin.value_or("-") << " " << strSite.value_or("-");
}

TEST(ContentType, IsJsonInUtf8)
{
    for (const char *pcType : {"application/json", "Application/JSON; charset=UTF-8",
                               "application/json;charset=\"utf-8\"", "application/json; profile=x"})
        EXPECT_TRUE(isJsonType(pcType)) << pcType;
    for (const char *pcType : {"", "text/plain", "application/x-www-form-urlencoded", "application/jsonx",
                               "text/plain; application/json", "application/json; charset=utf-16"})
        EXPECT_FALSE(isJsonType(pcType)) << pcType;
}

TEST(Cookies, SurviveGarbageAndForgery)
{
    EXPECT_THAT(cookies("a=1; s=one; sx=2; xs=3;s = two", "s"), ElementsAre("one", "two"));
    EXPECT_THAT(cookies("s=1;s=2;s=3;s=4;s=5", "s").size(), 4U);
    EXPECT_THAT(cookies(";;=;s;=s; =s=1;s=", "s"), ElementsAre(""));
    EXPECT_THAT(cookies("s=a=b", "s"), ElementsAre("a=b"));
    EXPECT_TRUE(cookies("", "s").empty());
    EXPECT_TRUE(cookies(std::string(100000, ';') + "\xFF\x01", "s").empty());
}

TEST(PagePath, StaysInsideTheFolder)
{
    EXPECT_EQ(pagePath("/"), "index.html");
    EXPECT_EQ(pagePath("/js/pan-tilt_2.mjs"), "js/pan-tilt_2.mjs");
    for (const char *pcPath :
         {"", "app.js", "//etc/passwd", "/../users.json", "/js/../../x", "/js/..", "/.git/config", "/js/.hidden",
          "/js/", "/js//x", "/%2e%2e/x", "/..%2fx", "/a\\..\\x", "/a b", "/a\nb", "/a?b", "/~root", "/\xC3\xBC"})
        EXPECT_FALSE(pagePath(pcPath)) << pcPath;
    EXPECT_FALSE(pagePath("/" + std::string(300, 'a')));
    EXPECT_FALSE(pagePath(std::string("/a\0b", 4)));
}
} // namespace
