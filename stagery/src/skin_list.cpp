/*
 * Turns the skin list's XML into SkinData records keyed by pack id. read() walks the root's
 * children and gives each element to pack(), which collects colours, file names, designer and type
 * from the child elements, then builds the picture paths. Nothing is kept between calls, and
 * missing attributes become empty texts rather than errors.
 */
#include "skin_list.h"

#include "gearbin/common_fun.h"
#include "gearbin/save_name.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace skin_list {

namespace {

// A picture of the list's folder; a name that is not a plain name leaves only the folder.
QString picture(const QString& folder, const QString& name) {
  const QString file = baseNameFile(folder, name);
  return file.isEmpty() ? folder : file;
}

// The order of the fields matters: pack() fills them by position from eight attributes.
struct Colours {
  QString first, second, bg, txt, hover, sel, selDark, ex;
};

// Changes the texts in `c`. The colours are converted first, from the bare text, and only then
// does "#" go in front for the names: "FF8800" is converted as it stands and then stored as the
// name "#FF8800". A missing colour gets the name "#". The dark selection colour and the extra
// background have no name, so they stay without the prefix.
void setColours(SkinData& skin, Colours& c) {
  skin.setColorFirst(CommonFun::transformToRGBA(c.first));
  skin.setColorSecond(CommonFun::transformToRGBA(c.second));
  skin.setBgColor(CommonFun::transformToRGBA(c.bg));
  skin.setTxtColor(CommonFun::transformToRGBA(c.txt));
  skin.setBgHoverColor(CommonFun::transformToRGBA(c.hover));
  skin.setBgSelColor(CommonFun::transformToRGBA(c.sel));
  skin.setBgSelColorDark(CommonFun::transformToRGBA(c.selDark));
  skin.setBgColorEx(CommonFun::transformToRGBA(c.ex));
  for (QString* text : {&c.first, &c.second, &c.bg, &c.hover, &c.sel, &c.txt}) text->prepend(QLatin1Char('#'));
  skin.setColorFirstName(c.first);
  skin.setColorSecondName(c.second);
  skin.setBgColorName(c.bg);
  skin.setBgHoverColorName(c.hover);
  skin.setBgSelColorName(c.sel);
  skin.setTxtColorName(c.txt);
}

SkinData pack(const QDomElement& element, const QString& skinFolder) {
  SkinData skin;
  skin.setPackName(element.attribute(QStringLiteral("PackName")));
  const QString packId = element.attribute(QStringLiteral("PackID"));
  // toInt() gives 0 for a text that is not a number, which is how "Weather" becomes 0. The step
  // through qint64 keeps the sign: "-1" becomes 18446744073709551615, the same value storedId()
  // makes of it.
  skin.setId(static_cast<quint64>(static_cast<qint64>(packId.toInt())));
  skin.setHasBigSkin(true);
  Colours colours;
  QString mainFile, preview;
  const QDomNodeList children = element.childNodes();
  for (int i = 0; i < children.count(); ++i) {
    const QDomElement child = children.at(i).toElement();
    if (child.isNull()) continue;
    // Only the very first child node counts. If that is a comment, toElement() gives a null
    // element and its attributes read as empty.
    const QDomElement first = child.firstChild().toElement();
    const QString tag = child.tagName();
    if (tag == QLatin1String("colorlist")) {
      colours =
          Colours{first.attribute(QStringLiteral("colorfirst")),     first.attribute(QStringLiteral("colorsecond")),
                  first.attribute(QStringLiteral("bgcolor")),        first.attribute(QStringLiteral("txtcolor")),
                  first.attribute(QStringLiteral("bghovercolor")),   first.attribute(QStringLiteral("bgselcolor")),
                  first.attribute(QStringLiteral("bgselcolordark")), first.attribute(QStringLiteral("bgcolorex"))};
      setColours(skin, colours);
    } else if (tag == QLatin1String("backgroundlist")) {
      mainFile = first.attribute(QStringLiteral("mainfile"));
      preview = first.attribute(QStringLiteral("preview"));
      // Icons take the second colour as the pack has it so far ("#" and its text once the colours
      // came, nothing before).
      skin.setIconColor(first.attribute(QStringLiteral("iconcolor")).isEmpty()
                            ? QString()
                            : CommonFun::transformToRGBAStr(skin.getColorSecondName()));
    } else if (tag == QLatin1String("designerlist")) {
      skin.setDesigner(first.attribute(QStringLiteral("name")));
    } else if (tag == QLatin1String("skintype")) {
      skin.setSkinType(child.text().toInt());
    }
  }
  // Done after the loop so that the paths are set even for a pack without a "backgroundlist".
  skin.setBigSkinPath(picture(skinFolder + QStringLiteral("bigSkin/"), mainFile));
  skin.setPreviewPath(picture(skinFolder + QStringLiteral("preSkin/"), preview));
  // Compares the text and not the id, because a pack with PackID "0" has the same id yet keeps its
  // big picture. It must follow the path setting above, which would otherwise fill the big picture
  // again.
  if (packId == QLatin1String("Weather")) {
    skin.setHasBigSkin(false);
    skin.setBigSkinPath(QString());
  }
  return skin;
}

}  // namespace

QMap<quint64, SkinData> read(const QByteArray& list, const QString& skinFolder) {
  QDomDocument document;
  QMap<quint64, SkinData> skins;
  if (!document.setContent(list)) return skins;
  const QDomNodeList packs = document.documentElement().childNodes();
  for (int i = 0; i < packs.count(); ++i) {
    const QDomElement element = packs.at(i).toElement();
    if (element.isNull()) continue;
    const SkinData skin = pack(element, skinFolder);
    // Packs whose ids are not numbers all land on key 0, where the last one stays.
    skins.insert(skin.getId(), skin);
  }
  return skins;
}

}  // namespace skin_list
