// The player's counters and timers: today's full-screen ad chances, the timed automatic merge, the free merge,
// and how far the first-session guide has come.
#pragma once

#include "engine/core/DateTime.h"
#include "framework/mvc/Model.h"
#include "game/models/GuideStep.h"

namespace Zorvale {

class ZVGame;

class UserModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"UserModel.dataChanged"};

    UserModel();
    ~UserModel() override;

    bool IsGetFreeAutoMerge() const { return _isGetFreeAutoMerge; }
    int AdsAmount() const { return _adsAmount; }
    // A stored time after now counts as now, and is brought back to now (logged) at the first look: a
    // player who set the clock forward and then back would otherwise lose the daily reset, or keep the
    // automatic merge, until the clock caught up.
    const engine::DateTime& LastOnline() const;
    const engine::DateTime& StartAutoMerge() const;
    // A date-time differs when its wall time, kind or offset does.
    void SetIsGetFreeAutoMerge(bool value);
    void SetAdsAmount(int value);
    void SetLastOnline(const engine::DateTime& value);
    void SetStartAutoMerge(const engine::DateTime& value);
    // A record without the field (written before the guide existed) reads NotStarted: no guide.
    GuideStep Guide() const { return _guideStep; }
    // Announced as "GuideStep"; the record is written by the caller.
    void SetGuide(GuideStep value);

    // AdsAmount is a multiple of ADS_ALPHA (0, 4, 8, ...).
    bool IsCanShowAds() const;
    // LastOnline's calendar date lies before today's local date.
    bool IsPreviousDay() const;
    // A new day: LastOnline is now and AdsAmount 0, without events; then the record is written.
    void Reset();
    // AdsAmount + 1 (announced), then the record is written.
    void IncreaseAdsAmount();
    // Now is at most AUTO_MERGE minutes after StartAutoMerge.
    bool IsAutoMerge() const;
    // StartAutoMerge becomes now (announced); the record is not written.
    void BeginAutoMerge();

    // LastOnline is now, AdsAmount 0; StartAutoMerge stays the smallest date-time, the free merge untaken.
    void InitBaseData() override;
    // A stored guide step this game does not know is logged and read as Done: a guide that cannot tell
    // what it should point at stays away rather than pointing at the wrong thing. A negative ad count
    // starts at 0, and times after now become now.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    void WriteRecord();
    // Brings a time after now back to now, logged under the field's name. Const because the rule makes
    // the two values mean the same: reading a time is what finds it in the future.
    static void NotAfterNow(engine::DateTime& time, const char* field);

    // Mutable for the rule above only; every other change goes through the setters.
    mutable engine::DateTime _startAutoMerge = engine::DateTime::MinValue();
    mutable engine::DateTime _lastOnline = engine::DateTime::MinValue();
    int _adsAmount = 0;
    bool _isGetFreeAutoMerge = false;
    GuideStep _guideStep = GuideStep::NotStarted;
};

}  // namespace Zorvale
