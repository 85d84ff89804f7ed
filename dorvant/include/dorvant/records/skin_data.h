// One skin of the client's windows: its pack, its eight colours (with six as "#"-prefixed style
// sheet texts) and its pictures, as the skin list (stagery's SkinView) reads them. The windows take
// the background colour, the buttons' colours and the big picture; the hall link passes the big
// picture and the background colour on. A default record has empty texts, invalid colours, 0 and
// no big picture. A plain value, carried in QVariant under "SkinData".
#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

class SkinData {
 public:
  // The skin's type (the list's "skintype").
  int getSkinType() const { return skinType_; }
  void setSkinType(int value) { skinType_ = value; }
  // The pack's "PackID"; the pack "Weather" is 0.
  quint64 getId() const { return id_; }
  void setId(quint64 value) { id_ = value; }
  QString getPackName() const { return packName_; }
  void setPackName(const QString& value) { packName_ = value; }
  // The big background picture; empty for "Weather".
  QString getBigSkinPath() const { return bigSkinPath_; }
  void setBigSkinPath(const QString& value) { bigSkinPath_ = value; }
  QColor getColorFirst() const { return colorFirst_; }
  void setColorFirst(const QColor& value) { colorFirst_ = value; }
  QColor getColorSecond() const { return colorSecond_; }
  void setColorSecond(const QColor& value) { colorSecond_ = value; }
  QColor getBgColor() const { return bgColor_; }
  void setBgColor(const QColor& value) { bgColor_ = value; }
  QColor getBgHoverColor() const { return bgHoverColor_; }
  void setBgHoverColor(const QColor& value) { bgHoverColor_ = value; }
  QColor getBgSelColor() const { return bgSelColor_; }
  void setBgSelColor(const QColor& value) { bgSelColor_ = value; }
  QColor getBgSelColorDark() const { return bgSelColorDark_; }
  void setBgSelColorDark(const QColor& value) { bgSelColorDark_ = value; }
  QColor getBgColorEx() const { return bgColorEx_; }
  void setBgColorEx(const QColor& value) { bgColorEx_ = value; }
  QColor getTxtColor() const { return txtColor_; }
  void setTxtColor(const QColor& value) { txtColor_ = value; }
  // "#" and the list's colour text, as style sheets take it.
  QString getColorFirstName() const { return colorFirstName_; }
  void setColorFirstName(const QString& value) { colorFirstName_ = value; }
  QString getColorSecondName() const { return colorSecondName_; }
  void setColorSecondName(const QString& value) { colorSecondName_ = value; }
  QString getBgColorName() const { return bgColorName_; }
  void setBgColorName(const QString& value) { bgColorName_ = value; }
  QString getBgHoverColorName() const { return bgHoverColorName_; }
  void setBgHoverColorName(const QString& value) { bgHoverColorName_ = value; }
  QString getBgSelColorName() const { return bgSelColorName_; }
  void setBgSelColorName(const QString& value) { bgSelColorName_ = value; }
  QString getTxtColorName() const { return txtColorName_; }
  void setTxtColorName(const QString& value) { txtColorName_ = value; }
  QString getPreviewPath() const { return previewPath_; }
  void setPreviewPath(const QString& value) { previewPath_ = value; }
  int getExtraValue1() const { return extraValue1_; }
  void setExtraValue1(int value) { extraValue1_ = value; }
  int getExtraValue2() const { return extraValue2_; }
  void setExtraValue2(int value) { extraValue2_ = value; }
  QString getDesigner() const { return designer_; }
  void setDesigner(const QString& value) { designer_ = value; }
  bool getHasBigSkin() const { return hasBigSkin_; }
  void setHasBigSkin(bool value) { hasBigSkin_ = value; }
  // The icons' colour as "rgba(...)", empty for none.
  QString getIconColor() const { return iconColor_; }
  void setIconColor(const QString& value) { iconColor_ = value; }

 private:
  int skinType_ = 0;
  quint64 id_ = 0;
  QString packName_;
  QString bigSkinPath_;
  QColor colorFirst_;
  QColor colorSecond_;
  QColor bgColor_;
  QColor bgHoverColor_;
  QColor bgSelColor_;
  QColor bgSelColorDark_;
  QColor bgColorEx_;
  QColor txtColor_;
  QString colorFirstName_;
  QString colorSecondName_;
  QString bgColorName_;
  QString bgHoverColorName_;
  QString bgSelColorName_;
  QString txtColorName_;
  QString previewPath_;
  int extraValue1_ = 0;
  int extraValue2_ = 0;
  QString designer_;
  bool hasBigSkin_ = false;
  QString iconColor_;
};

Q_DECLARE_METATYPE(SkinData)
