// Each group of gateway actions registers itself in the gateway's table.
#pragma once

#include "service/gateway/envelope.h"

namespace hydrova::service {

void addSessionActions(ActionTable& table);    // getSessionID
void addAccountActions(ActionTable& table);    // sign-in, SMS, register, reset, refresh, logout
void addWebDataActions(ActionTable& table);    // getWebData
void addSyncActions(ActionTable& table);       // getSyncData, setSyncData
void addStatActions(ActionTable& table);       // postStatEvent
void addWorkOrderActions(ActionTable& table);  // getGongDanData and the rest
void addReleaseActions(ActionTable& table);    // getWhatsNew, checkUpdate

}  // namespace hydrova::service
