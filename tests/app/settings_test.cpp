#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "cddb/server_list.h"
#include "support/env_table.h"
#include "support/temp_dir.h"

namespace zcd {
namespace {

using test::EnvTable;

Settings Read(const test::TempDir& dir, const EnvLookup& env = EnvTable({})) {
  return ReadSettings(dir.File("ZCD.ini"), "/data", env);
}

// Every written value differs from its default and from the other keys'.
Settings Distinct() {
  Settings s;
  int next = 1000;
  for (int* member :
       {&s.AlwaysOnTop,   &s.AutoInfo,    &s.CacheQuery,   &s.DoneEject,     &s.DoNextCD,
        &s.EdgeResist,    &s.EjectEmpty,  &s.EjectQuit,    &s.ExtFollow,     &s.IconType,
        &s.IgnoreSec,     &s.LoadINI,     &s.LoadPlay,     &s.NameScrolling, &s.NetLogging,
        &s.NetTimeout,    &s.NoCacheData, &s.NoFuzzyMatch, &s.NoQueryData,   &s.OnStart,
        &s.OnExit,        &s.PlayOrder,   &s.QTTimes,      &s.ShareCD,       &s.SliderType,
        &s.StartWinState, &s.TrackClick,  &s.UseDrive,     &s.XData,         &s.xWinPos,
        &s.yWinPos,       &s.xExtWinPos,  &s.yExtWinPos,   &s.xSkinWinPos,   &s.ySkinWinPos,
        &s.PlayType,      &s.TimerType,   &s.WindowScale,  &s.EmailHello,    &s.DigitalPlayback})
    *member = next++;
  s.LogFile = "/logs/net.txt";
  s.SkinFolder = "/skins here";
  s.SkinName = "Chrome";
  s.TaskBarText = "%n %t";
  s.SmtpServer = "mail.example";
  s.UserEmail = "me@example";
  s.SubmitAddress = "entries@cddb.example";
  s.SubmitMethod = kSubmitByHttp;
  s.HostName = "gate";
  s.Port = 3128;
  s.Username = "user";
  s.Password = "pass word";
  s.UseProxy = 1;
  s.useProxyAuth = 1;
  return s;
}

TEST(SettingsTest, MissingFileOrEmptyTextsGiveTheDefaults) {
  test::TempDir dir;
  Settings expected;
  expected.SkinFolder = "/data/skins";
  EXPECT_EQ(Read(dir), expected);

  // Empty texts take their defaults only where they have one.
  dir.Write("ZCD.ini", "[Zentaro CD]\nTaskBarText=\nSkinFolder=\nSkinName=\nLogFile=\n");
  EXPECT_EQ(Read(dir), expected);
}

// A moved copy of the data folder finds its own skins, not the old place's.
TEST(SettingsTest, DefaultSkinFolderFollowsTheDataFolder) {
  test::TempDir dir;
  ASSERT_EQ(WriteSettings(Read(dir), dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(ReadSettings(dir.File("ZCD.ini"), "/moved", EnvTable({})).SkinFolder, "/moved/skins");
}

TEST(SettingsTest, TextsAreCutLikeFixedBuffers) {
  test::TempDir dir;
  const std::string t(400, 'a');
  dir.Write("ZCD.ini", "[Zentaro CD]\nLogFile=" + t + "\nSkinName=" + t + "\nTaskBarText=" + t +
                           "\nSkinFolder=" + t + "\n[SubmitInfo]\nUserEmail=" + t +
                           "\n[Proxy]\nPassword=" + t + "\n");
  const Settings s = Read(dir);
  EXPECT_EQ((std::vector<size_t>{s.LogFile.size(), s.SkinName.size(), s.TaskBarText.size(),
                                 s.SkinFolder.size(), s.UserEmail->size(), s.Password->size()}),
            (std::vector<size_t>{254, 254, 254, 259, 99, 99}));
}

TEST(SettingsTest, WritesKeysInOrderWithTheirStoredSpellingsAndValuesRoundTrip) {
  test::TempDir dir;
  ASSERT_EQ(WriteSettings(Distinct(), dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(dir.Read("ZCD.ini"),
            "[Zentaro CD]\r\n"
            "AlwaysOnTop=1000\r\nAutoInfo=1001\r\nCacheQuery=1002\r\nDoneEject=1003\r\n"
            "DoNextCD=1004\r\nEdgeResist=1005\r\nEjectEmpty=1006\r\nEjectQuit=1007\r\n"
            "ExtFollow=1008\r\nIconType=1009\r\nIgnoreSec=1010\r\nLoadINI=1011\r\n"
            "LoadPlay=1012\r\nNameScrolling=1013\r\nNetLogging=1014\r\nNetTimeout=1015\r\n"
            "NoCacheData=1016\r\nNoFuzzyMatch=1017\r\nNoQueryData=1018\r\nOnStart=1019\r\n"
            "OnExit=1020\r\nPlayOrder=1021\r\nQTTimes=1022\r\nShareCD=1023\r\n"
            "SliderType=1024\r\nStartWinState=1025\r\nTrackClick=1026\r\nUseDrive=1027\r\n"
            "XData=1028\r\nWindowScale=1037\r\nEmailHello=1038\r\nDigitalPlayback=1039\r\n"
            "LogFile=/logs/"
            "net.txt\r\nSkinFolder=/skins here\r\n"
            "SkinName=Chrome\r\nTaskBarText=%n %t\r\nxWinPos=1029\r\nyWinPos=1030\r\n"
            "xExtWinPos=1031\r\nyExtWinPos=1032\r\nxSkinWinPos=1033\r\nySkinWinPos=1034\r\n"
            "PlayType=1035\r\nTimerType=1036\r\n"
            "\r\n"
            "[SubmitInfo]\r\nSmtpServer=mail.example\r\nUserEmail=me@example\r\n"
            "SubmitAddress=entries@cddb.example\r\nSubmitMethod=1\r\n"
            "\r\n"
            "[Proxy]\r\nHostname=gate\r\nPort=3128\r\nUsername=user\r\nPassword=pass word\r\n"
            "UseProxy=1\r\nUseProxyAuth=1\r\n");
  struct stat info {};
  ASSERT_EQ(stat(dir.File("ZCD.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Read(dir), Distinct());

  Settings written = Distinct();
  written.UseDrive = -1;
  written.TaskBarText = " padded ";
  ASSERT_EQ(WriteSettings(written, dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(Read(dir), written);

  // Unset texts come back unset, empty ones empty.
  written.SmtpServer.reset();
  written.Username = "";
  written.Password.reset();
  ASSERT_EQ(WriteSettings(written, dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(Read(dir), written);
}

// Texts cleared during the run leave the file, and so does the submission
// method when it goes back to mail.
TEST(SettingsTest, ClearedTextsLeaveTheFile) {
  test::TempDir dir;
  dir.Write("ZCD.ini",
            "[Proxy]\nHostName=old\nUsername=old\nPassword=old\n[SubmitInfo]\nSmtpServer=old\n"
            "SubmitAddress=old\nSubmitMethod=1\n");
  Settings written = Read(dir);
  EXPECT_EQ(written.SubmitMethod, kSubmitByHttp);
  written.HostName.reset();
  written.Username.reset();
  written.Password.reset();
  written.SmtpServer.reset();
  written.SubmitAddress.reset();
  written.SubmitMethod = kSubmitByMail;
  ASSERT_EQ(WriteSettings(written, dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(dir.Read("ZCD.ini").find("=old"), std::string::npos) << dir.Read("ZCD.ini");
  EXPECT_EQ(dir.Read("ZCD.ini").find("SubmitMethod"), std::string::npos) << dir.Read("ZCD.ini");
  EXPECT_EQ(Read(dir), written);
}

TEST(SettingsTest, WriteLeavesTheRestOfTheFileAlone) {
  test::TempDir dir;
  const std::string servers =
      "[Servers]\r\n"
      "NumServers=2\r\n"
      "Server0=srv.example 888 CDDBP - 1 Somewhere.\r\n"
      "; hand-written note\r\n"
      "Server1=srv.example 80 HTTP /~cddb/cddb.cgi 0 Elsewhere.\r\n";
  dir.Write("ZCD.ini",
            "[Zentaro CD]\nLibraryView=1083\nCustomKey=kept\nAlwaysOnTop=8\n\n" + servers);
  Settings settings = Read(dir);
  ASSERT_EQ(settings.LibraryView, 1083);
  settings.LibraryView = 1082;  // switched in the library during the run
  settings.AlwaysOnTop = 0;
  ASSERT_EQ(WriteSettings(settings, dir.File("ZCD.ini"), "/data"), "");

  std::string text = dir.Read("ZCD.ini");
  EXPECT_EQ(text.find("[Zentaro CD]\r\nLibraryView=1083\r\nCustomKey=kept\r\nAlwaysOnTop=0\r\n"),
            0u)
      << text;
  EXPECT_EQ(text.find("LibraryView"), text.rfind("LibraryView"));
  EXPECT_NE(text.find(servers), std::string::npos) << text;
  EXPECT_EQ(Read(dir).LibraryView, 1083);
}

TEST(SettingsTest, ServersChangedDuringTheRunReplaceTheSection) {
  test::TempDir dir;
  dir.Write("ZCD.ini",
            "[Servers]\nNumServers=3\nServer0=old.example 888 CDDBP - 1 Here.\n; note\n"
            "Server2=stale 80 HTTP /x 0 There.\n");
  Settings settings = Read(dir);
  StoreServers({{"new.example/~cddb/cddb.cgi", "80", "HTTP", true, "St. Louis, MO"},
                {"b.example", "8880", "CDDBP", false, ""}},
               settings);
  ASSERT_EQ(WriteSettings(settings, dir.File("ZCD.ini"), "/data"), "");
  const std::string text = dir.Read("ZCD.ini");
  EXPECT_NE(text.find("[Servers]\r\nNumServers=2\r\n"
                      "Server0=new.example 80 HTTP /~cddb/cddb.cgi 1 St. Louis, MO.\r\n"
                      "Server1=b.example 8880 CDDBP - 0 .\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("old.example"), std::string::npos) << text;
  EXPECT_EQ(text.find("stale"), std::string::npos) << text;
  EXPECT_EQ(Read(dir), settings);

  // Every server deleted: the count goes to 0 and no line is left.
  StoreServers({}, settings);
  ASSERT_EQ(WriteSettings(settings, dir.File("ZCD.ini"), "/data"), "");
  EXPECT_EQ(dir.Read("ZCD.ini").find("Server0"), std::string::npos);
  EXPECT_EQ(Read(dir).NumServers, 0);
}

TEST(SettingsTest, ServerLinesAreKeptWholeAndAbsurdCountsClamped) {
  test::TempDir dir;
  dir.Write("ZCD.ini",
            "[Servers]\nNumServers=4\nServer0=a 888 CDDBP - 1 Here.\nserver2=  spaced  \n"
            "Server3=" +
                std::string(150, 'x') +
                "\nServer03=leading zero\nServer9=beyond\n"
                "Server0=duplicate\n");
  Settings settings = Read(dir);
  EXPECT_EQ(settings.NumServers, 4);
  ASSERT_EQ(settings.Server.size(), 4u);
  EXPECT_EQ(settings.Server[0], "a 888 CDDBP - 1 Here.");
  EXPECT_FALSE(settings.Server[1]);
  EXPECT_EQ(settings.Server[2], "spaced");
  // Read whole: a host may be long, and a cut line loses its location.
  EXPECT_EQ(settings.Server[3], std::string(150, 'x'));

  // Absurd server counts are clamped.
  dir.Write("ZCD.ini", "[Servers]\nNumServers=-5\nServer0=a\n");
  EXPECT_EQ(Read(dir).NumServers, 0);
  EXPECT_TRUE(Read(dir).Server.empty());
  dir.Write("ZCD.ini", "[Servers]\nNumServers=1000000\nServer999=last\n");
  settings = Read(dir);
  EXPECT_EQ(settings.NumServers, kMaxServers);
  ASSERT_EQ(settings.Server.size(), static_cast<size_t>(kMaxServers));
  EXPECT_EQ(settings.Server.back(), "last");
}

TEST(SettingsTest, ProxySectionOverridesTheEnvironment) {
  test::TempDir dir;
  EnvLookup env = EnvTable({{"http_proxy", "http://us%3Aer:p%40ss@proxy.example:8080/"}});
  // The environment's proxy is only kept aside for the Proxy page to offer.
  const BrowserProxy from_env{"proxy.example", 8080, "us:er", "p@ss", 1, 1};
  // Without a "Proxy" section the environment still has no effect.
  for (const auto& [file, proxy] :
       {std::pair{"[Proxy]\nhostNAME=gate\nPort=3128\nuseproxyauth=1\n",
                  BrowserProxy{"gate", 3128, std::nullopt, std::nullopt, 0, 1}},
        std::pair{"", BrowserProxy{}}}) {
    dir.Write("ZCD.ini", file);
    const Settings s = Read(dir, env);
    EXPECT_EQ(
        (BrowserProxy{s.HostName, s.Port, s.Username, s.Password, s.UseProxy, s.useProxyAuth}),
        proxy);
    EXPECT_EQ(s.browser_proxy, from_env);
  }
}

TEST(SettingsTest, BrowserProxyForms) {
  const std::pair<std::optional<std::string>, BrowserProxy> cases[] = {
      {"proxy.example:3128", {"proxy.example", 3128, std::nullopt, std::nullopt, 1, 0}},
      {"http://user@proxy.example/", {"proxy.example", 80, "user", std::nullopt, 1, 0}},
      {"http://[::1]", {"[::1]", 80, std::nullopt, std::nullopt, 1, 0}},
      {std::nullopt, {}},
      {"", {}},
      {"http://", {}},
      {"http://:8080", {}},
      {"proxy.example:0", {}},
      {"proxy.example:99999", {}},
      {"proxy.example:port", {}},
  };
  for (const auto& [text, proxy] : cases)
    EXPECT_EQ(ReadBrowserProxy(text), proxy) << text.value_or("(unset)");
}

TEST(SettingsTest, UnreadableFileIsNotReplaced) {
  test::TempDir dir;
  // A folder in the file's place cannot be read, not even by root.
  ASSERT_EQ(mkdir(dir.File("ZCD.ini").c_str(), 0700), 0);
  std::string error = WriteSettings(Settings{}, dir.File("ZCD.ini"), "/data");
  EXPECT_NE(error.find(dir.File("ZCD.ini")), std::string::npos) << error;
  struct stat info {};
  ASSERT_EQ(stat(dir.File("ZCD.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
}  // namespace zcd
