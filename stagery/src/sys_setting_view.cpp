/*
 * Passes the auto-login setting between its callers and the login agent: reads and changes are
 * calls on the agent, and its answer comes back through a signal joined straight to this view's
 * own.
 */
#include "stagery/sys_setting_view.h"

#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"

SysSettingView::SysSettingView(QObject* parent) : QObject(parent) {
  login_ = VyClient::instance()->getLoginAgent();
  initConnect();
}

void SysSettingView::initConnect() {
  if (login_) connect(login_, &LoginAgent::sig_onGetAutoLoginSet, this, &SysSettingView::sig_onGetAutoLoginSet);
}

void SysSettingView::getUpdateAutoLoginSet() {
  if (login_) login_->getAutoLoginSet();
}

void SysSettingView::updateAutoLoginSet(bool isAutoLogin) {
  if (login_) login_->updateAutoLoginSet(isAutoLogin);
}
