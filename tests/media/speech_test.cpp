#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator_speech.h"
#include "platform/text.h"

namespace lc {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using testing::GeneratorSpeech;
using testing::ShellQuoted;
using testing::SpokenClip;

// espeak-ng's phonemes of each text (-x), read in one run: the texts one a line, each followed
// by a line of a syllable that none of them holds, where the transcription is cut apart.
std::vector<std::string> Transcribe(const std::string& voice, const std::vector<std::string>& texts) {
    static const std::string kCut = "lve4.";  // 略, heard as l'yE51
    const fs::path file = fs::temp_directory_path() / ("speech-test-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file);
        for (const std::string& text : texts) out << text << " .\n" << kCut << "\n";  // each a sentence of its own
    }
    const std::string phonemes =
        CommandOutput("espeak-ng -q -x -v " + ShellQuoted(voice) + " -f " + ShellQuoted(file.string()) + " 2>&1");
    fs::remove(file);
    std::vector<std::string> out;
    static const std::string kHeardCut = "l'yE51";
    for (size_t at = 0, cut; (cut = phonemes.find(kHeardCut, at)) != std::string::npos; at = cut + kHeardCut.size() + 2)
        out.push_back(phonemes.substr(at, cut - at));  // each without the "_|" after the cut
    return out;
}

// The syllables of a transcription: phonemes followed by the tone's pitch digits (55, 35, 214,
// 51; a light tone 11 to 33).
std::vector<std::string> Syllables(const std::string& phonemes) {
    static const std::regex syllable("[^_| 0-9\n]+[1-5]{2,3}");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(phonemes.begin(), phonemes.end(), syllable); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// Every text that the voices say, with its standard reading as it is spoken, written from the
// dictionary (5: the light tone): 不 bú before a fourth tone, 一 yì before the other tones, a
// third tone before another third of its phrase as a second; a comma where the text pauses.
const std::map<std::string, std::string> kReadings = {
    {"嘿！", "hei1"},
    {"喝！", "he4"},
    {"呀啊啊啊！", "ya1 a4 a4 a4"},
    {"啊！哎哟！", "a4, ai1 yo1"},
    {"呃啊……", "e4 a4"},
    {"嘿嘿嘿。", "hei1 hei1 hei1"},
    {"哈哈哈！", "ha1 ha1 ha1"},
    {"哼！", "heng1"},
    {"可恶！", "ke3 wu4"},
    {"哇呀呀呀！", "wa1 ya1 ya1 ya1"},
    {"咦？", "yi2"},
    {"呼……呼……", "hu1, hu1"},
    {"嗯！", "ng4"},
    {"呃！", "e4"},
    {"哎哟……", "ai1 yo1"},
    {"唉……", "ai4"},
    {"呵呵。", "he1 he1"},
    {"吼！看打！", "hou3, kan4 da3"},
    {"正中下怀，在下正有此意！", "zheng4 zhong4 xia4 huai2, zai4 xia4 zheng4 you2 ci3 yi4"},
    {"呀呀呸！休想！", "ya1 ya1 pei1, xiu1 xiang3"},
    {"随便你吧，在下来者不惧。", "sui2 bian4 ni3 ba5, zai4 xia4 lai2 zhe3 bu2 ju4"},
    {"我有急事要走，改日再来大战三百回合！", "wo2 you3 ji2 shi4 yao4 zou3, gai3 ri4 zai4 lai2 da4 zhan4 san1 bai3 hui2 he2"},
    {"你我棋逢对手，势均力敌，再战下去必定两败俱伤，不如双方罢兵，以后井水不犯河水，将来你我各据一方，共同称霸天下，岂不美哉！",
     "ni2 wo3 qi2 feng2 dui4 shou3, shi4 jun1 li4 di2, zai4 zhan4 xia4 qu5 bi4 ding4 liang3 bai4 ju4 shang1, "
     "bu4 ru2 shuang1 fang1 ba4 bing1, yi3 hou4 jing2 shui3 bu2 fan4 he2 shui3, "
     "jiang1 lai2 ni2 wo3 ge4 ju4 yi4 fang1, gong4 tong2 cheng1 ba4 tian1 xia4, qi3 bu4 mei3 zai1"},
    {"就你这两下子，哪里是我对手？！本座有好生之德，不杀尔等狗命，还不快快逃命去罢！",
     "jiu4 ni3 zhe4 liang3 xia4 zi5, na2 li3 shi4 wo3 dui4 shou3, ben3 zuo4 you3 hao4 sheng1 zhi1 de2, "
     "bu4 sha1 er2 deng2 gou3 ming4, hai2 bu2 kuai4 kuai4 tao2 ming4 qu4 ba5"},
    {"小人不知天高地厚，螳臂挡车，多有冒犯，还望大人不计小人过，饶了小人，将来必当涌泉相报！",
     "xiao3 ren2 bu4 zhi1 tian1 gao1 di4 hou4, tang2 bi4 dang3 che1, duo1 you3 mao4 fan4, "
     "hai2 wang4 da4 ren2 bu2 ji4 xiao3 ren2 guo4, rao2 le5 xiao3 ren2, jiang1 lai2 bi4 dang1 yong3 quan2 xiang1 bao4"},
    {"既然你苦苦相逼，莫怪我翻脸无情，我誓将尔等诛灭荡平，永无翻身之日！",
     "ji4 ran2 ni2 ku2 ku3 xiang1 bi1, mo4 guai4 wo3 fan1 lian3 wu2 qing2, "
     "wo3 shi4 jiang1 er2 deng3 zhu1 mie4 dang4 ping2, yong3 wu2 fan1 shen1 zhi1 ri4"},
    {"我不想活了，杀了我吧，杀了我吧！！", "wo3 bu4 xiang3 huo2 le5, sha1 le5 wo3 ba5, sha1 le5 wo3 ba5"},
    {"无语……", "wu2 yu3"},
};

// Every text is read with its standard reading: the syllables, with their tones, that espeak-ng
// makes of what the generator gives it are those it makes of the reading written above, one
// syllable a character.
TEST(Speech, EveryTextIsReadWithItsStandardReading) {
    if (CommandOutput("command -v espeak-ng").empty()) GTEST_SKIP() << "espeak-ng is missing (scripts/setup installs it)";
    std::map<std::string, std::string> given;  // text -> what the voice is given
    std::string voice;
    for (const SpokenClip& clip : GeneratorSpeech()) {
        EXPECT_TRUE(kReadings.contains(clip.text)) << clip.file << " says \"" << GbkToUtf8(clip.text) << "\", read nowhere here";
        given[clip.text] = clip.given;
        voice = clip.voice.substr(0, clip.voice.find('+'));  // the variants share one dictionary
    }
    ASSERT_EQ(given.size(), kReadings.size());
    std::vector<std::string> texts, readings, givens;
    for (const auto& [text, reading] : kReadings) {
        texts.push_back(text);
        readings.push_back(reading);
        givens.push_back(given[text]);
    }
    const std::vector<std::string> expected = Transcribe(voice, readings), heard = Transcribe(voice, givens);
    ASSERT_EQ(expected.size(), texts.size());
    ASSERT_EQ(heard.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::vector<std::string> syllables = Syllables(expected[i]);
        // One syllable a character: the text's double-byte characters that are no punctuation.
        static const std::set<std::string> punctuation = {"，", "。", "！", "？", "…"};
        size_t characters = 0;
        for (size_t at = 0; at < texts[i].size(); at += static_cast<unsigned char>(texts[i][at]) >= 0x80 ? 2 : 1)
            characters += static_cast<unsigned char>(texts[i][at]) >= 0x80 && !punctuation.contains(texts[i].substr(at, 2));
        EXPECT_EQ(syllables.size(), characters) << GbkToUtf8(texts[i]) << ": " << readings[i];
        EXPECT_EQ(Syllables(heard[i]), syllables) << GbkToUtf8(texts[i]) << "\n  should be " << readings[i] << ": "
                                                  << expected[i] << "\n  is given  " << givens[i] << ": " << heard[i];
    }
}

// Every clip the generator speaks is Mandarin: the phoneme transcription of the very voice it
// uses (espeak-ng -x) never switches to another language (no "(en)", the mark of a character
// read as English letters and digits), and every text gives Mandarin syllables with tones.
TEST(Speech, EveryTextIsReadAsMandarinByItsVoice) {
    if (CommandOutput("command -v espeak-ng").empty()) GTEST_SKIP() << "espeak-ng is missing (scripts/setup installs it)";
    const std::vector<SpokenClip> clips = GeneratorSpeech();
    // The 36 speaking voices in their 17 moods (the whistle is no speech), and the 10 emoticons.
    ASSERT_EQ(clips.size(), 36u * 17 + 10);
    std::set<std::string> files;
    for (const SpokenClip& clip : clips) files.insert(clip.file);
    for (const char* file : {"sounds/p1_hey.wav", "sounds/p36_die.wav", "sounds/p9_grunt.wav", "sounds/bq_10.wav"})
        EXPECT_TRUE(files.contains(file)) << file;

    // One espeak-ng a voice (it takes a while to load its dictionary): its texts, one a line.
    std::map<std::string, std::vector<std::string>> byVoice;
    for (const SpokenClip& clip : clips) byVoice[clip.voice].push_back(clip.given);
    const fs::path folder = fs::temp_directory_path() / ("speech-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto transcribe = [&](const std::string& voice, const std::vector<std::string>& texts) {
        const fs::path file = folder / "texts.txt";
        std::ofstream out(file);
        for (const std::string& text : texts) out << text << "\n";
        out.close();
        return CommandOutput("espeak-ng -q -x -v " + ShellQuoted(voice) + " -f " + ShellQuoted(file.string()) + " 2>&1");
    };
    for (const auto& [voice, texts] : byVoice) {
        const std::string phonemes = transcribe(voice, texts);
        EXPECT_GE(Syllables(phonemes).size(), texts.size()) << voice << ": " << phonemes;
        if (phonemes.find('(') == std::string::npos) continue;
        for (const std::string& text : texts) {
            const std::string alone = transcribe(voice, {text});
            EXPECT_EQ(alone.find('('), std::string::npos) << voice << " switches language in \"" << text << "\": "
                                                          << alone;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lc
