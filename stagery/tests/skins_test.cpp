// The skin list and the user's choice, in temporary folders: each pack's fields as the list gives
// them, which skin is restored and who hears of it, and what a new choice stores.
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"
#include "stagery/skin_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// colorsecond has eight digits, and its first pair is the alpha: 80445566 is read as red 44, green
// 55 and blue 66 with alpha 80, all in hex.
const char kColours[] =
    R"(<colorlist><color colorfirst="112233" colorsecond="80445566" bgcolor="3a8ee6" txtcolor="ffffff" )"
    R"(bghovercolor="4a9ef6" bgselcolor="2a7ed6" bgselcolordark="1a6ec6" bgcolorex="0a5eb6"/></colorlist>)";

// One arg call fills in all three texts, so a percent sign inside one of them is not taken for a
// place marker. They go in as raw XML: the caller escapes an ampersand in a name.
QString pack(const QString& id, const QString& inside, const QString& name = QStringLiteral("Sea")) {
  return QStringLiteral(R"(<pack PackName="%1" PackID="%2">%3</pack>)").arg(name, id, inside);
}

QString background(const char* mainFile, const char* iconColour = "") {
  return QStringLiteral(R"(<backgroundlist><bg mainfile="%1" preview="pre_%1" iconcolor="%2"/></backgroundlist>)")
      .arg(QString::fromUtf8(mainFile), QString::fromUtf8(iconColour));
}

// Two temporary folders take the place of the program's and the settings' folder, so a test starts
// with neither list nor setting. It writes those first and makes the view after, since the view
// picks its current skin while it is being made.
class SkinsTest : public ::testing::Test {
 protected:
  // Listening starts before a test can make a view, because a stored skin is announced from within
  // the view's constructor. The hub is one shared instance, so context_ is there to end the
  // connection together with the fixture.
  SkinsTest() {
    QDir().mkpath(skinFolder());
    QObject::connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, &context_,
                     [this](const QVariant& skin) { announced_.push_back(skin.value<SkinData>()); });
  }

  QString skinFolder() const { return QDir(app_.path()).filePath("skin/Skins/"); }

  // Replaces the whole list, as WriteOnly empties the file first. The file is closed on return, so
  // a view made afterwards reads it complete. A failed open leaves only this helper, not the
  // calling test.
  void list(const QString& packs) {
    QFile file(skinFolder() + "Skins.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<?xml version=\"1.0\"?>\n<skins>" + packs + "</skins>").toUtf8());
  }
  // The temporary QSettings writes its change to the file when it is destroyed, at the end of this
  // statement.
  void setting(const QString& id) { QSettings(settingFile(), QSettings::IniFormat).setValue("SkinSetting/SkinId", id); }
  QString settingFile() const { return QDir(settings_.path()).filePath("skin.ini"); }

  // A further call acts as a restart: the new view reads the list and the setting again. The
  // callback keeps a pointer to this fixture, so a view must not outlive the test.
  std::unique_ptr<SkinView> view() {
    return std::make_unique<SkinView>(SkinViewPlaces{app_.path() + '/', settings_.path() + '/',
                                                     [this](const SkinData& skin) { toHall_.push_back(skin); }});
  }

  QTemporaryDir app_;
  QTemporaryDir settings_;
  QObject context_;
  std::vector<SkinData> announced_;
  std::vector<SkinData> toHall_;
};

TEST_F(SkinsTest, APackReadsIntoEveryFieldOfItsSkin) {
  list(pack("3",
            QString(kColours) + background("sea.jpg", "1") +
                R"(<designerlist><d name="Ann"/><d name="Bo"/></designerlist>)" + "<skintype>2</skintype><unknown/>",
            "Sea &amp; sky"));
  auto skins = view();
  QMap<quint64, SkinData> all;
  skins->getSkins(all);
  ASSERT_EQ(all.keys(), QList<quint64>{3});
  const SkinData sea = all.value(3);
  EXPECT_EQ(sea.getPackName(), QStringLiteral("Sea & sky"));
  EXPECT_EQ(sea.getSkinType(), 2);
  EXPECT_EQ(sea.getBigSkinPath(), skinFolder() + "bigSkin/sea.jpg");
  EXPECT_EQ(sea.getPreviewPath(), skinFolder() + "preSkin/pre_sea.jpg");
  EXPECT_TRUE(sea.getHasBigSkin());
  EXPECT_EQ(sea.getDesigner(), QStringLiteral("Ann"));
  EXPECT_EQ(sea.getColorFirst(), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(sea.getColorSecond(), QColor(0x44, 0x55, 0x66, 0x80));
  EXPECT_EQ(sea.getBgColor(), QColor(0x3a, 0x8e, 0xe6));
  EXPECT_EQ(sea.getBgHoverColor(), QColor(0x4a, 0x9e, 0xf6));
  EXPECT_EQ(sea.getBgSelColor(), QColor(0x2a, 0x7e, 0xd6));
  EXPECT_EQ(sea.getBgSelColorDark(), QColor(0x1a, 0x6e, 0xc6));
  EXPECT_EQ(sea.getBgColorEx(), QColor(0x0a, 0x5e, 0xb6));
  EXPECT_EQ(sea.getTxtColor(), QColor(Qt::white));
  EXPECT_EQ(sea.getColorFirstName(), QStringLiteral("#112233"));
  EXPECT_EQ(sea.getColorSecondName(), QStringLiteral("#80445566"));
  EXPECT_EQ(sea.getBgColorName(), QStringLiteral("#3a8ee6"));
  EXPECT_EQ(sea.getBgHoverColorName(), QStringLiteral("#4a9ef6"));
  EXPECT_EQ(sea.getBgSelColorName(), QStringLiteral("#2a7ed6"));
  EXPECT_EQ(sea.getTxtColorName(), QStringLiteral("#ffffff"));
  // An iconcolor of 1 gives the second colour in decimal: 44, 55, 66 and alpha 80 in hex become
  // 68, 85, 102 and 128.
  EXPECT_EQ(sea.getIconColor(), QStringLiteral("rgba(68, 85, 102, 128)"));
  EXPECT_EQ(sea.getExtraValue1(), 0);
}

TEST_F(SkinsTest, OddPacksReadAsTheListGivesThem) {
  // An id that is not a number counts as 0, and a later pack replaces an earlier one with the same
  // id, so the ten packs here leave eight skins.
  list(pack("Weather", kColours + background("w.jpg")) +
       pack("4", background("early.jpg", "1") + kColours) +                        // icons before the colours
       pack("5", "<colorlist><!-- none --><c bgcolor=\"ffffff\"/></colorlist>") +  // a comment first
       pack("6", background("../../x.jpg")) + pack("7", background("a\\b.jpg")) + pack("8", background("/abs.jpg")) +
       pack("9", "") + pack("x9", QString()) + pack("10", "", "first") + pack("10", "", "later") +
       "<!-- a comment -->text");
  auto skins = view();
  QMap<quint64, SkinData> all;
  skins->getSkins(all);
  EXPECT_EQ(all.keys(), (QList<quint64>{0, 4, 5, 6, 7, 8, 9, 10}));  // "x9" is 0 too and comes later
  EXPECT_EQ(all.value(0).getPackName(), QStringLiteral("Sea"));
  // In the long list x9 took id 0 from Weather, so Weather is read again from a list of its own.
  // The map all was filled before that and keeps the first list's skins.
  const SkinData weather = [&] {
    list(pack("Weather", kColours + background("w.jpg")));
    QMap<quint64, SkinData> only;
    view()->getSkins(only);
    return only.value(0);
  }();
  EXPECT_FALSE(weather.getHasBigSkin());
  EXPECT_EQ(weather.getBigSkinPath(), QString());
  EXPECT_EQ(weather.getPreviewPath(), skinFolder() + "preSkin/pre_w.jpg");
  // The icon colour is worked out while the background is read. Here the colours come after it, so
  // it stays empty although iconcolor is 1.
  EXPECT_EQ(all.value(4).getIconColor(), QString());
  EXPECT_EQ(all.value(4).getBgColorName(), QStringLiteral("#3a8ee6"));
  // With a comment as the first node of the colour list, the ffffff behind it is not taken: the
  // name is the bare # sign and the colour is invalid.
  EXPECT_EQ(all.value(5).getBgColorName(), QStringLiteral("#"));
  EXPECT_FALSE(all.value(5).getBgColor().isValid());
  // A main file that names a path, be it upwards, with a backslash or absolute, is dropped, and
  // the folder alone remains.
  EXPECT_EQ(all.value(6).getBigSkinPath(), skinFolder() + "bigSkin/");
  EXPECT_EQ(all.value(7).getBigSkinPath(), skinFolder() + "bigSkin/");
  EXPECT_EQ(all.value(8).getBigSkinPath(), skinFolder() + "bigSkin/");
  EXPECT_EQ(all.value(9).getPreviewPath(), skinFolder() + "preSkin/");
  EXPECT_EQ(all.value(10).getPackName(), QStringLiteral("later"));
}

TEST_F(SkinsTest, WithoutASettingSkinOneIsCurrentQuietlyAndTheHallGetsItWhenItAsks) {
  list(pack("3", kColours) + pack("1", kColours, "One"));
  auto skins = view();
  ASSERT_TRUE(skins->hasCurrentSkin());
  EXPECT_EQ(skins->getCurrentSkin().getPackName(), QStringLiteral("One"));
  // Gives queued signals their turn, so that empty vectors mean nothing was sent, not that it is
  // still under way.
  QCoreApplication::processEvents();
  EXPECT_TRUE(announced_.empty());
  EXPECT_TRUE(toHall_.empty());
  emit SharedViewSigSender::instance()->sig_getSkin();
  ASSERT_EQ(toHall_.size(), 1u);
  EXPECT_EQ(toHall_.at(0).getId(), 1u);
}

TEST_F(SkinsTest, AStoredChoiceIsAnnouncedOnceAndSentToTheHallOnce) {
  list(pack("3", kColours) + pack("1", kColours));
  setting("3");
  auto skins = view();
  EXPECT_EQ(skins->getCurrentSkin().getId(), 3u);
  // No events have run since the view was made, so the announcement and the call to the hall both
  // happened inside its constructor.
  ASSERT_EQ(announced_.size(), 1u);
  EXPECT_EQ(announced_.at(0).getId(), 3u);
  ASSERT_EQ(toHall_.size(), 1u);
  EXPECT_EQ(toHall_.at(0).getBgColorName(), QStringLiteral("#3a8ee6"));
}

TEST_F(SkinsTest, NeitherTheStoredSkinNorSkinOneLeavesNoSkin) {
  list(pack("3", kColours));
  // An id the list lacks, a zero, a text that is no number and an empty one: in each case there is
  // no skin 1 to fall back on either.
  for (const char* stored : {"7", "0", "abc", ""}) {
    setting(QString::fromLatin1(stored));
    auto skins = view();
    EXPECT_FALSE(skins->hasCurrentSkin()) << stored;
    EXPECT_EQ(skins->getCurrentSkin().getId(), 0u) << stored;
    EXPECT_EQ(skins->getCurrentSkin().getPackName(), QString()) << stored;
  }
  EXPECT_TRUE(announced_.empty());
  emit SharedViewSigSender::instance()->sig_getSkin();
  EXPECT_TRUE(toHall_.empty());
}

TEST_F(SkinsTest, AChoiceIsStoredInAllSixtyFourBitsAndRestored) {
  list(pack("1", kColours) + pack("-5", kColours, "Negative"));
  {
    auto skins = view();
    QMap<quint64, SkinData> all;
    skins->getSkins(all);
    // As an unsigned id, -5 is 2^64 - 5 = 18446744073709551611, which needs all 64 bits; the
    // settings file holds it in that unsigned form.
    SkinData negative = all.value(quint64(-5));
    ASSERT_EQ(negative.getPackName(), QStringLiteral("Negative"));
    skins->saveSkinSetting(negative);
    ASSERT_EQ(announced_.size(), 1u);
    ASSERT_EQ(toHall_.size(), 1u);
    EXPECT_EQ(QSettings(settingFile(), QSettings::IniFormat).value("SkinSetting/SkinId").toString(),
              QStringLiteral("18446744073709551611"));
  }
  auto restarted = view();
  EXPECT_EQ(restarted->getCurrentSkin().getPackName(), QStringLiteral("Negative"));
  EXPECT_EQ(announced_.size(), 2u);
  // A number written by hand counts as well.
  setting("-5");
  EXPECT_EQ(view()->getCurrentSkin().getPackName(), QStringLiteral("Negative"));
}

TEST_F(SkinsTest, ChoosingTheCurrentSkinAgainDoesNothing) {
  list(pack("1", kColours) + pack("2", kColours));
  auto skins = view();
  SkinData same = skins->getCurrentSkin();
  // Sameness goes by the id: the changed name is neither stored nor taken over, and no settings
  // file is made.
  same.setPackName(QStringLiteral("changed"));
  skins->saveSkinSetting(same);
  EXPECT_TRUE(announced_.empty());
  EXPECT_TRUE(toHall_.empty());
  EXPECT_FALSE(QFile::exists(settingFile()));
  EXPECT_EQ(skins->getCurrentSkin().getPackName(), QStringLiteral("Sea"));
}

TEST_F(SkinsTest, ABrokenOrMissingListHasNoSkins) {
  // The second text breaks off after a pack with id 1. That pack must not be kept, or it would
  // become the current skin. The texts are written directly because list() would add a proper root
  // around them.
  for (const char* text : {"", "<skins><pack PackID=\"1\">", "not xml"}) {
    QFile file(skinFolder() + "Skins.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    auto skins = view();
    QMap<quint64, SkinData> all;
    skins->getSkins(all);
    EXPECT_TRUE(all.isEmpty()) << text;
    EXPECT_FALSE(skins->hasCurrentSkin()) << text;
  }
  QFile::remove(skinFolder() + "Skins.xml");
  EXPECT_FALSE(view()->hasCurrentSkin());
}

}  // namespace
