#pragma once
// What one general is to another by the words of a biography: the kinship or bond that a terse
// note writes right beside a name ("曹操长子", "孟获妻", "周泰弟", "后随关羽"), so that a test can
// hold every companion against the biographies that tell the tie.
#include <ostream>
#include <string_view>

namespace lc {

// Clansman: a general of his clan, a tie no word beside a name tells. ElderClansman: an elder
// cousin or clansman of his own generation ("族弟", "从弟"). BrotherInLaw: his sister's husband.
enum class Kin { None, Father, Mother, AdoptiveFather, Husband, Wife, ElderBrother, Brother, ElderClansman, Uncle,
                 GreatGrandfather, FatherInLaw, BrotherInLaw, Lord, Clansman };

const char* KinName(Kin kin);

// For the test's messages.
inline void PrintTo(Kin kin, std::ostream* out) { *out << KinName(kin); }

// What the general named is to the one the biography tells of: "曹操长子" makes 曹操 his father,
// "刘备义子" or "曹操养子" his adoptive father, "孙坚次妻" her husband, "周泰弟" his elder brother,
// "申仪兄弟" his brother, "蔡瑁族弟" or "曹操从弟" his elder clansman, "曹操侄", "夏侯渊从子",
// "曹操族子" or "袁绍甥" his uncle, "孙静曾孙" his great-grandfather, "董卓婿" his father-in-law,
// "刘备妻弟" his brother-in-law, "吴国太生" her mother, and "王允歌伎" or "随关羽" his lord.
Kin KinOfNamed(std::string_view biography, std::string_view name);

// What the general the biography tells of is to the one named: "陈登父" makes him that man's
// father, "周瑜妻" or "吕布妾" her that man's wife, "马谡兄" his elder brother.
Kin KinToNamed(std::string_view biography, std::string_view name);

}  // namespace lc
