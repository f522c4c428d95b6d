/*
 * Runs an effigy from its first chip to its break. OnGetHitByOtherUnit turns away weak tools,
 * takes the damage from the bound record through Consume and updates the bar; the hit that empties
 * the record goes on to OnExplode, which pays the reward and removes the effigy. The amount left
 * lives only in `effigyData`, so the bar and the break both follow from that record.
 */
#include "game/units/Effigy.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/units/FragmentExtension.h"
#include "game/units/UnitSensor.h"

namespace {

constexpr float kBurstHeight = 0.5f;
constexpr int kChipFragments = 5;
constexpr int kBreakFragments = 10;
constexpr float kChipPower = 1.0f;
constexpr float kBreakPower = 1.25f;
constexpr float kMetaPower = 0.85f;
constexpr float kHitFlashSeconds = 0.25f;
constexpr int kHiddenLayer = LayerIndex(Layer::Hidden);

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

// The current age's resource fragment, within the authored kinds.
FragmentType LevelFragmentType() {
  // A value beyond either end is pinned to Fragment0 or Fragment7, so the cast can't leave that
  // range.
  const int type = std::clamp(VisualData::GlobalFragment(), static_cast<int>(FragmentType::Fragment0),
                              static_cast<int>(FragmentType::Fragment7));
  return static_cast<FragmentType>(type);
}

const LevelVisualData* LevelVisual() {
  const SaveManagerCore* saves = SaveManagerCore::THIS;
  // The current level's visuals are asked for only once both the save and the game data exist;
  // callers must accept null.
  return saves && saves->SaveData && SSingleton<GameData>::THIS ? &LevelManagerBase::CurrentLevelVisualData() : nullptr;
}

}  // namespace

int Effigy::GetDominationLevel() const {
  return effigyData ? static_cast<int>(GameDataExtensions::EffigyBaseData(effigyData->effigyType).requiredTool) : 0;
}

int Effigy::MetaCoinCount() const {
  return effigyData ? GameDataExtensions::EffigyBaseData(effigyData->effigyType).reward : 0;
}

glm::vec4 Effigy::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->effigyProgressColor : glm::vec4(1.0f);
}

void Effigy::SetData(std::shared_ptr<UnitData> data) {
  // Read before the move below empties `data`; a record of another type leaves the effigy unbound.
  effigyData = dynamic_cast<EffigyData*>(data.get());
  Structure::SetData(std::move(data));
}

int Effigy::Consume(int amount) {
  if (!effigyData) return 0;
  // With 3 left, an amount of 5 takes 3, and a negative amount takes 0. The inner max keeps the
  // upper bound from falling below the lower one, which clamp requires.
  const int taken = std::clamp(amount, 0, std::max(effigyData->current, 0));
  effigyData->current -= taken;
  return taken;
}

bool Effigy::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  (void)displayDamage, (void)getHitPosition;
  // An empty, unbound or removed effigy absorbs the hit, so a late hit can't break it a second
  // time.
  if (!effigyData || effigyData->ConsumedAll() || !InPlay()) return true;
  if (!hitBy.CanDominate(*this)) {
    PunchLevelBar(0.35f);
    return true;
  }
  // The cast drops the fraction: damage of 2.9 takes 2, and 0.9 takes nothing though the chips
  // still fly.
  Consume(static_cast<int>(damage));
  const glm::vec3 burst = Position() + glm::vec3(0.0f, kBurstHeight, 0.0f);
  FragmentExtension::EmitValueless(LevelFragmentType(), &hitBy, burst, kChipPower, kChipFragments, kHiddenLayer);
  RefreshBar(false);
  if (!effigyData->ConsumedAll()) {
    if (const VisualData* visual = Visual()) AnimateUnitModelEmission(visual->resourceHitGradient, kHitFlashSeconds);
    PunchUpUnitModel(0.2f, 0.15f);
    return false;
  }
  OnExplode(&hitBy);
  return true;
}

// It doesn't check that the record is empty; the caller decides when to break. The InPlay test
// keeps an effigy that has left play from paying again.
void Effigy::OnExplode(Unit* receiver) {
  (void)receiver;  // gems always go to the hero's balance
  if (!effigyData || !InPlay()) return;
  // Type and reward are read before the removal below, as the analytics call still needs the type
  // afterwards.
  const EffigyType type = effigyData->effigyType;
  const int reward = MetaCoinCount();
  const glm::vec3 burst = Position() + glm::vec3(0.0f, kBurstHeight, 0.0f);
  FragmentExtension::EmitMeta(burst, kMetaPower, reward, reward, Fragment::kLayer);
  FragmentExtension::EmitValueless(LevelFragmentType(), nullptr, burst, kBreakPower, kBreakFragments, kHiddenLayer);
  if (const LevelVisualData* level = LevelVisual()) AudioManagerExtensions::PlayOneShot(level->resourceBreak);
  AudioManagerExtensions::PlayOneShot(SFX::XPEarned);
  UnitSensor::WarnAll(*this);
  // Gone for good: an effigy never comes back.
  OnRemoveFromWorld();
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) analytics->EffigyBreak(type);
}

void Effigy::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Structure::OnSpawnProgressBarFinished(naturalSpawn);
  SetFullLabel(false);
  // A fresh bar jumps straight to its fill; later hits go through OnProgressChanged instead.
  RefreshBar(true);
  const VisualData* visual = Visual();
  SetTopInfo(std::to_string(MetaCoinCount()) + (visual ? visual->starIconInser : std::string()));
  SetProgressBarTopInfoState(true);
  SetTimeLabel("");
  SetCapacityPromise(0);
  OnPunchScaleProgressBar(0.1f, 0.5f, 1);
}

void Effigy::RefreshBar(bool immediate) {
  if (!effigyData) return;
  const float fill = effigyData->Percent();
  if (immediate)
    OnProgressChangedImmediate(fill);
  else
    OnProgressChanged(fill);
  OnSetText(CurrentAmountStr(), "", 0, 0.0f, 0.0f, false, false);
}
