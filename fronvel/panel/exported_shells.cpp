/*
 * Empty constructors and defaulted members that give the exported class names linkable
 * definitions.
 */
#include "fronvel/panel/exported_shells.h"

VyMainTop::VyMainTop(QWidget* parent) : QWidget(parent) {}

Fronvel::Fronvel() = default;
Fronvel::~Fronvel() = default;
Fronvel& Fronvel::operator=(const Fronvel&) = default;

SysTrayIcoMgr::SysTrayIcoMgr(QObject* parent) : QObject(parent) {}
