#pragma once
// The text keys the game's code names itself (labels, toasts and formats written in code rather
// than in authored tables). content-check fails unless both language files hold every one (and
// every key the tables name); a unit test fails when code passes a literal key to GetText that is
// not listed here.
#include <array>
#include <string_view>

namespace TextKeys {

/// The toasts of a damaged save set aside: its backup took its place, or nothing could.
inline constexpr std::string_view kSaveRestored = "cundanghuifu";
inline constexpr std::string_view kSaveSetAside = "cundangsunhuai";
/// The toast of a portal travel out of the last age that can be played.
inline constexpr std::string_view kNoMoreAges = "gengduoshidai";
/// The opening scene's hint once the hero may move: chase the kidnappers.
inline constexpr std::string_view kChaseKidnappers = "zhuiganbangfei";
/// The chest tiers' names, in tier order.
inline constexpr std::array<std::string_view, 8> kChestTierNames{"jichu",   "youzhi", "shenqi",  "gaoji",
                                                                 "mengzhi", "yinhe",  "linghun", "shenzhi"};

inline constexpr std::array<std::string_view, 56> kCodeKeys{
    // Buttons and labels.
    "lingqu", "xianzaijinhua", "huode", "dakai", "shengji", "zuida", "dengji", "baoxiang", "weijiesuo",
    // Owners of equipment and their placeholders.
    "gongren", "nongchang", "xuyaoshidai", "suoyoudegongren", "suoyoudenongchang", "jianzaoyigenongchang", "jianzaoyigegongren",
    // The loading screen's line before a saying is chosen, and its sayings.
    "jiazaizhong", "jiazaitishi1", "jiazaitishi2", "jiazaitishi3", "jiazaitishi4", "jiazaitishi5", "jiazaitishi6",
    "jiazaitishi7", "jiazaitishi8", "jiazaitishi9", "jiazaitishi10",
    // Years before and after the common era.
    "gongyuanqian", "gongyuanhou",
    // Item rarities, in rarity order.
    "putong", "youliang", "xiyou", "shishi", "chuanqi", "shenhua", "huangmiu", "heike",
    // The settings toggles, and the exit dialog: its question, its note and its two buttons.
    "yinyue", "yinxiao", "zhendong", "tuichuyouxi", "jindubaocun", "jixuyouxi", "tuichu",
    // Chest tiers, in tier order.
    "jichu", "youzhi", "shenqi", "gaoji", "mengzhi", "yinhe", "linghun", "shenzhi",
    // A damaged save set aside.
    "cundanghuifu", "cundangsunhuai",
    // The last playable age's portal.
    "gengduoshidai",
    // The opening scene's hint.
    "zhuiganbangfei",
};

}  // namespace TextKeys
