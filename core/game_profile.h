#pragma once
// GameProfile: the game's own texts (title, version, about texts, contact links) and the
// local player's running counters on a client.
#include <string>
#include <vector>

namespace lc {

class Dialogs;

class GameProfile {
public:
    // Releases every text and the link list and zeroes the counters.
    void Destroy() { *this = GameProfile(); }

    std::string GetTitle() const { return title_; }
    void SetTitle(const std::string& text) { title_ = text; }
    std::string GetAuthor() const { return author_; }
    void SetAuthor(const std::string& text) { author_ = text; }
    std::string GetVersion() const { return version_; }
    void SetVersion(const std::string& text) { version_ = text; }
    std::string GetRightsNotice() const { return rightsNotice_; }
    void SetRightsNotice(const std::string& text) { rightsNotice_ = text; }
    std::string GetContact() const { return contact_; }
    void SetContact(const std::string& text) { contact_ = text; }

    // Contact links. An empty list reads an empty text and ignores a set-at; position 0 stands
    // for 1; a negative position or one past the end of a non-empty list is the fatal index
    // error (callers draw positions from 1..GetContactLinkCount()).
    std::string GetContactLinkAt(int position = 0) const;
    void SetContactLinkAt(const std::string& link, int position = 0);
    int GetContactLinkCount() const { return static_cast<int>(contactLinks_.size()); }
    // Makes the list count empty texts; nothing of the old links survives.
    void ResizeContactLinks(int count);

    int GetFirstGeneralId() const { return firstGeneralId_; }
    void SetFirstGeneralId(int value) { firstGeneralId_ = value; }
    int GetBattleRound() const { return battleRound_; }
    void SetBattleRound(int value) { battleRound_ = value; }
    int GetCampaignBattles() const { return campaignBattles_; }
    void SetCampaignBattles(int value) { campaignBattles_ = value; }
    int GetGeneralPoolSize() const { return generalPoolSize_; }
    void SetGeneralPoolSize(int value) { generalPoolSize_ = value; }
    int GetGeneralCount() const { return generalCount_; }
    void SetGeneralCount(int value) { generalCount_ = value; }
    int GetGold() const { return gold_; }
    void SetGold(int value) { gold_ = value; }
    int GetStayBonus() const { return stayBonus_; }
    void SetStayBonus(int value) { stayBonus_ = value; }
    int GetCommunityPrestige() const { return communityPrestige_; }
    void SetCommunityPrestige(int value) { communityPrestige_ = value; }
    int GetCommunityCoins() const { return communityCoins_; }
    void SetCommunityCoins(int value) { communityCoins_ = value; }
    int GetScore() const { return score_; }
    void SetScore(int value) { score_ = value; }
    int GetMapX() const { return mapX_; }
    void SetMapX(int value) { mapX_ = value; }
    int GetMapY() const { return mapY_; }
    void SetMapY(int value) { mapY_ = value; }

    // The about box's six lines joined with CR LF, each left out when its text is empty; the
    // last line names the host of the community site whose base address is given.
    std::string AboutText(const std::string& communitySiteBaseAddress) const;
    // Shows AboutText in a message box with one OK button under the default caption ("信息：")
    // and returns when the player closes it.
    void ShowAboutText(Dialogs& dialogs, const std::string& communitySiteBaseAddress) const;

    bool operator==(const GameProfile&) const = default;

private:
    std::string title_, author_, version_, rightsNotice_, contact_;
    std::vector<std::string> contactLinks_;
    int firstGeneralId_ = 0, battleRound_ = 0, campaignBattles_ = 0, generalPoolSize_ = 0;
    int generalCount_ = 0, gold_ = 0, stayBonus_ = 0, communityPrestige_ = 0;
    int communityCoins_ = 0, score_ = 0, mapX_ = 0, mapY_ = 0;
};

// The host name of a web address: no scheme, no port, no path ("http://a.b:8080/x" -> "a.b").
std::string HostOfAddress(const std::string& address);

}  // namespace lc
