// The room lists' models fed by their views, on the UI thread (the views' item signals arrive
// there, the items valid during the call):
// - audience: an arrival goes in at its place, a departure (or a kick) is freed, a page or a
//   member filed again is followed (new items in, re-keyed ones moved) once per event-loop turn
//   however many notices the turn brought; the view's refresh flags are drained as they come;
// - managers and supporters: an answer rebuilds the list (items the view no longer lists are
//   freed), a departure or a line taken out is freed, a changed intimacy moves its line;
// - contributions and the VIP box: the window's own rows from the view's records (the first
//   kRankingRows of a ranking), numbered;
// - car park: the window's own rows from the car owners' records, by the view's car key, with the
//   car's name and its picture from the user's car folder.
// The connections live as long as the model. UI thread.
#pragma once

class AdminListView;
class AudiencesView;
class CarParkListView;
class ContributionListView;
class RoomListModel;
class SupportTeamListView;
class VipBoxListView;

// The most rows a ranking shows.
constexpr int kRankingRows = 100;

void feedAudience(AudiencesView* view, RoomListModel* model);
void feedManagers(AdminListView* view, RoomListModel* model);
void feedSupporters(SupportTeamListView* view, RoomListModel* model);
void feedContributions(ContributionListView* view, RoomListModel* model);
void feedVipBox(VipBoxListView* view, RoomListModel* model);
void feedCarPark(CarParkListView* view, RoomListModel* model);
