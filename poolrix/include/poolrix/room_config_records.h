// The two room configuration tables the room data cache keeps, one record per entry of the
// service's JSON documents: a car of the car catalogue and a rule for sending red packets.
// Plain values, copied in and out of the cache. Registered by name ("CARCONFIG",
// "SENDREDPACKETCONFIG") when the cache is made.
#pragma once

#include <QMetaType>
#include <QString>

struct CARCONFIG {
  int carId = 0;        // "id"
  QString carName;      // "carname"
  QString brandImg;     // "brandimg": the brand picture's path on the picture server
  QString carImg;       // "carimg": the car picture's path on the picture server
  QString description;  // "description"
  QString vyMoney;      // "vymoney": the price in the service's currency
  QString vyTicket;     // "vyticket": the price in tickets
  int carType = 0;      // "type"
  // Where the car and brand pictures are stored: the car picture folder followed by the name
  // the download saves under; empty when the server's path names no plain file.
  QString carLocalPath;
  QString brandLocalPath;
};

struct SENDREDPACKETCONFIG {
  int fallCount = 0;       // "fallcount"
  int ruleId = 0;          // "id"
  QString name;            // "name"
  int pcValidity = 0;      // "pcvalidity"
  int imValidity = 0;      // "imvalidity"
  int mobileValidity = 0;  // "mobilevalidity"
  double moneyMax = 0;     // "moneymax"
  double moneyMin = 0;     // "moneymin"
  double noticeMoney = 0;  // "noticemoney"
  int numberMax = 0;       // "numbermax"
  int numberMin = 0;       // "numbermin"
  double perMoneyMax = 0;  // "permoneymax"
  int ruleType = 0;        // "type"
  QString wishes;          // "wishes"
};

Q_DECLARE_METATYPE(CARCONFIG)
Q_DECLARE_METATYPE(SENDREDPACKETCONFIG)
