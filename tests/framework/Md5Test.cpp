// MD5 against RFC 1321's published test suite, and input fed in pieces across block edges.
#include "framework/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace KLOFramework {
namespace {

TEST(Md5Test, Rfc1321TestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5::Hex(Md5::Of(c.text)), c.digest) << '"' << c.text << '"';
}

TEST(Md5Test, LengthsAroundThePaddingEdge) {
    // 55 bytes pad inside one block, 56 and 64 need a second: the edges where padding goes wrong.
    EXPECT_EQ(Md5::Hex(Md5::Of(std::string(55, 'a'))), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Md5::Hex(Md5::Of(std::string(56, 'a'))), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5::Hex(Md5::Of(std::string(64, 'a'))), "014842d480b571495a4a0363793f7367");
}

TEST(Md5Test, PiecesGiveTheDigestOfTheWhole) {
    const std::string text(1000, 'x');
    const std::string whole = Md5::Hex(Md5::Of(text));
    for (size_t piece : {1u, 7u, 63u, 64u, 65u, 999u}) {
        Md5 md5;
        for (size_t at = 0; at < text.size(); at += piece) md5.Update(std::string_view(text).substr(at, piece));
        EXPECT_EQ(Md5::Hex(md5.Finish()), whole) << "pieces of " << piece;
    }
    // Finish starts over: the same object hashes a second text on its own.
    Md5 md5;
    md5.Update("junk");
    md5.Finish();
    md5.Update("abc");
    EXPECT_EQ(Md5::Hex(md5.Finish()), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace KLOFramework
