#include "stagery/sys_setting_view.h"

#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"

SysSettingView::SysSettingView(QObject* parent) : QObject(parent) {
  login_ = VyClient::instance()->getLoginAgent();
  initConnect();
}

void SysSettingView::initConnect() {
  if (login_) connect(login_, SIGNAL(sig_onGetAutoLoginSet(bool)), this, SIGNAL(sig_onGetAutoLoginSet(bool)));
}

void SysSettingView::getUpdateAutoLoginSet() {
  if (login_) login_->getAutoLoginSet();
}

void SysSettingView::updateAutoLoginSet(bool isAutoLogin) {
  if (login_) login_->updateAutoLoginSet(isAutoLogin);
}
