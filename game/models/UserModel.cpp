// Daily ad counter and auto-merge timer; "now" is always the game's local clock, compared as local wall time.
#include "game/models/UserModel.h"

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

namespace {

// Keeps the player's ad count, last-online time, automatic-merge start, free-merge flag and guide
// step. Stored times are checked against the local clock on loading and again in their getters, so
// IsPreviousDay and IsAutoMerge work from corrected times. The setters change a field and announce
// it without saving; Reset and IncreaseAdsAmount also write the record.
bool Same(const engine::DateTime& a, const engine::DateTime& b) {
    return a == b && a.GetKind() == b.GetKind() && a.UtcOffsetMinutes() == b.UtcOffsetMinutes();
}

engine::DateTime Now() { return engine::LocalClock::Global().Now(); }

}  // namespace

UserModel::UserModel() : Model(dataChangedEvent) {}
UserModel::~UserModel() = default;

void UserModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_startAutoMerge", _startAutoMerge);
    fields.Field("_lastOnline", _lastOnline);
    fields.Field("_adsAmount", _adsAmount);
    fields.Field("_isGetFreeAutoMerge", _isGetFreeAutoMerge);
    // Stored as its number; read through an int so an unknown number can be caught after the read.
    int guideStep = static_cast<int>(_guideStep);
    fields.Field("_guideStep", guideStep);
    // While writing, the local was just filled from _guideStep, so only a read has something to
    // copy back.
    if (!fields.IsWriting()) _guideStep = static_cast<GuideStep>(guideStep);
}

void UserModel::OnAfterDeserialized() {
    if (_adsAmount < 0) {
        std::string message = "UserModel: _adsAmount ";
        message.append(std::to_string(_adsAmount)).append(" in the record is negative; it starts at 0");
        engine::Log::Error(message);
        _adsAmount = 0;
    }
    NotAfterNow(_lastOnline, "_lastOnline");
    NotAfterNow(_startAutoMerge, "_startAutoMerge");
    const int stored = static_cast<int>(_guideStep);
    // A known step leaves the method here, so a check for another field has to stand above this
    // line.
    if (IsKnownGuideStep(stored)) return;
    std::string message = "UserModel: the record's guide step ";
    message.append(std::to_string(stored)).append(" is unknown; the guide counts as done");
    engine::Log::Error(message);
    _guideStep = GuideStep::Done;
}

void UserModel::NotAfterNow(engine::DateTime& time, const char* field) {
    const engine::DateTime now = Now();
    // Once corrected, a time passes this test at the next look, so the warning returns only if the
    // clock is set back again.
    if (time <= now) return;
    std::string message = "UserModel: ";
    message.append(field).append(" ").append(time.ToIso()).append(" is after now (").append(now.ToIso());
    message.append("); it counts as now");
    // A clock set back is the player's doing, not a fault of the game: a warning, not an error.
    engine::Log::Warning(message);
    // Changes the caller's field in place, with no event and no write of the record.
    time = now;
}

const engine::DateTime& UserModel::LastOnline() const {
    NotAfterNow(_lastOnline, "_lastOnline");
    return _lastOnline;
}

const engine::DateTime& UserModel::StartAutoMerge() const {
    NotAfterNow(_startAutoMerge, "_startAutoMerge");
    return _startAutoMerge;
}

void UserModel::SetGuide(GuideStep value) {
    if (value == _guideStep) return;
    _guideStep = value;
    RaiseDataChanged("GuideStep");
}

void UserModel::SetIsGetFreeAutoMerge(bool value) {
    if (value == _isGetFreeAutoMerge) return;
    _isGetFreeAutoMerge = value;
    RaiseDataChanged("IsGetFreeAutoMerge");
}

void UserModel::SetAdsAmount(int value) {
    if (value == _adsAmount) return;
    _adsAmount = value;
    RaiseDataChanged("AdsAmount");
}

void UserModel::SetLastOnline(const engine::DateTime& value) {
    if (Same(value, _lastOnline)) return;
    _lastOnline = value;
    RaiseDataChanged("LastOnline");
}

void UserModel::SetStartAutoMerge(const engine::DateTime& value) {
    if (Same(value, _startAutoMerge)) return;
    _startAutoMerge = value;
    RaiseDataChanged("StartAutoMerge");
}

bool UserModel::IsCanShowAds() const { return _adsAmount % ZVConfig::CONST::ADS_ALPHA == 0; }

// Compares calendar dates, not elapsed time: last online at 23:59 and now 00:01 counts as a
// previous day after two minutes, while 00:01 and 23:59 of one date do not.
bool UserModel::IsPreviousDay() const { return LastOnline().Date() < Now().Date(); }

void UserModel::Reset() {
    _lastOnline = Now();
    _adsAmount = 0;
    WriteRecord();
}

void UserModel::IncreaseAdsAmount() {
    SetAdsAmount(_adsAmount + 1);
    WriteRecord();
}

bool UserModel::IsAutoMerge() const {
    // The getter first pulls a future start back to now, so the merge cannot run longer than
    // AUTO_MERGE from that look. With the default smallest date-time the end lies far in the past
    // and the result is false.
    return StartAutoMerge().AddMinutes(ZVConfig::CONST::AUTO_MERGE) >= Now();
}

void UserModel::BeginAutoMerge() { SetStartAutoMerge(Now()); }

void UserModel::InitBaseData() {
    // Left at the smallest date-time, a new player's first IsPreviousDay would already be true.
    _lastOnline = Now();
    _adsAmount = 0;
}

void UserModel::WriteRecord() {
    // Without a registry the new values stay in memory only.
    if (ModelManager* models = ModelManager::Of(*this)) models->WriteModel(*this);
    else engine::Log::Error("UserModel: no model registry; the user record was not written");
}

}  // namespace Zorvale
