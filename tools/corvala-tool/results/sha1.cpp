/*
 * Computes SHA-1 digests. It uses the x86 SHA instructions when the processor reports them and
 * Qt's QCryptographicHash otherwise; each Sha1 object makes the choice once, when it is built. On
 * the instruction path, HashWithShaInstructions feeds whole 64-byte blocks, then the padded tail,
 * to HashBlock. HashBlock loads the five-word state, byte-swaps the block's words and unrolls the
 * 80 rounds as 20 groups of four. Each digest call starts from the initial state, so one call does
 * not affect the next.
 */
#include "sha1.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <utility>
// Only x86 builds compile the instruction path; elsewhere ProcessorHasShaInstructions is always
// false.
#define CORVALA_SHA_INSTRUCTIONS 1
#endif

namespace corvala::tool {

namespace {

constexpr std::size_t BlockSize = 64;

#ifdef CORVALA_SHA_INSTRUCTIONS

// Lets these functions use the SHA and SSE4.1 instructions without building the whole file for
// them; they run only after the processor check.
#define CORVALA_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// Leaf 1 reports SSSE3 and SSE4.1, which the byte shuffle and the lane extract need; leaf 7,
// subleaf 0, reports SHA in EBX.
bool ProcessorHasShaInstructions()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSSE3) || !(ecx & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
}

// The working state of one block: A to D, E as the instructions take it, and the 16 words of the
// message schedule that are in play.
struct BlockState {
    __m128i abcd;
    __m128i e0;
    __m128i e1;
    __m128i words[4];
};

// Rounds 4 × Group to 4 × Group + 3, and the schedule's words for the groups to come.
template <int Group>
CORVALA_SHA_TARGET inline __attribute__((always_inline)) void FourRounds(BlockState& s)
{
    const __m128i words = s.words[Group % 4];
    // Groups 0 to 4 use function 0, 5 to 9 function 1, 10 to 14 function 2 and 15 to 19 function
    // 3, that is rounds 0 to 19, 20 to 39, 40 to 59 and 60 to 79.
    constexpr int Function = Group / 5;
    // e0 and e1 take turns: an even group computes E into e0 and saves A to D in e1 for the odd
    // group after it, and the other way round.
    if constexpr (Group % 2 == 0) {
        // The first group has no earlier A to rotate, so the block's E is simply added to the
        // words.
        if constexpr (Group == 0)
            s.e0 = _mm_add_epi32(s.e0, words);
        else
            s.e0 = _mm_sha1nexte_epu32(s.e0, words);
        s.e1 = s.abcd;
        s.abcd = _mm_sha1rnds4_epu32(s.abcd, s.e0, Function);
    } else {
        s.e1 = _mm_sha1nexte_epu32(s.e1, words);
        s.e0 = s.abcd;
        s.abcd = _mm_sha1rnds4_epu32(s.abcd, s.e1, Function);
    }
    // Extends the message schedule four words at a time, msg1, then xor, then msg2 across
    // successive groups, so the words each later group needs are ready when it comes.
    if constexpr (Group >= 3 && Group <= 18)
        s.words[(Group + 1) % 4] = _mm_sha1msg2_epu32(s.words[(Group + 1) % 4], words);
    if constexpr (Group >= 1 && Group <= 16)
        s.words[(Group + 3) % 4] = _mm_sha1msg1_epu32(s.words[(Group + 3) % 4], words);
    if constexpr (Group >= 2 && Group <= 17)
        s.words[(Group + 2) % 4] = _mm_xor_si128(s.words[(Group + 2) % 4], words);
}

template <int... Groups>
CORVALA_SHA_TARGET inline __attribute__((always_inline)) void AllRounds(BlockState& s,
                                                                        std::integer_sequence<int, Groups...>)
{
    (FourRounds<Groups>(s), ...);
}

CORVALA_SHA_TARGET void HashBlock(std::uint32_t state[5], const unsigned char* block)
{
    // The message's words are big-endian.
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    BlockState s{};
    // The shuffle reverses the four words so that A sits in the top lane, where sha1rnds4 expects
    // it; E goes in the top lane of its own register.
    s.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    s.e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    const __m128i abcdBefore = s.abcd;
    const __m128i eBefore = s.e0;
    for (int i = 0; i < 4; ++i)
        s.words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), byteOrder);
    AllRounds(s, std::make_integer_sequence<int, 20>());
    // sha1nexte derives the block's last E from the A saved before the last group and adds the E
    // the block began with.
    s.e0 = _mm_sha1nexte_epu32(s.e0, eBefore);
    s.abcd = _mm_add_epi32(s.abcd, abcdBefore);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(s.abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(s.e0, 3));
}

Sha1::Digest HashWithShaInstructions(std::string_view message)
{
    std::uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    std::size_t done = 0;
    for (; message.size() - done >= BlockSize; done += BlockSize)
        HashBlock(state, bytes + done);

    // The rest, the bit 1, zeros and the message's length in bits: one block or two.
    unsigned char last[2 * BlockSize] = {};
    const std::size_t rest = message.size() - done;
    std::memcpy(last, bytes + done, rest);
    last[rest] = 0x80;
    // Example: 55 bytes left need 55 + 1 + 8 = 64, one block; 56 bytes left need 65, so two
    // blocks.
    const std::size_t lastSize = rest + 1 + 8 <= BlockSize ? BlockSize : 2 * BlockSize;
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    // The length in bits fills the last eight bytes, most significant byte first.
    for (std::size_t i = 0; i < 8; ++i)
        last[lastSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t block = 0; block < lastSize; block += BlockSize)
        HashBlock(state, last + block);

    Sha1::Digest digest{};
    // Each state word gives four digest bytes, most significant first.
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

#else

bool ProcessorHasShaInstructions()
{
    return false;
}

#endif

}  // namespace

Sha1::Sha1() : shaInstructions_(ProcessorHasShaInstructions()), portable_(QCryptographicHash::Sha1) {}

Sha1::Digest Sha1::digest(std::string_view message)
{
#ifdef CORVALA_SHA_INSTRUCTIONS
    if (shaInstructions_)
        return HashWithShaInstructions(message);
#endif
    // The hash is reset so that each call hashes only its own message.
    portable_.reset();
    portable_.addData(QByteArrayView(message.data(), static_cast<qsizetype>(message.size())));
    const QByteArrayView hash = portable_.resultView();
    Digest digest{};
    std::copy_n(hash.begin(), digest.size(), digest.begin());
    return digest;
}

}  // namespace corvala::tool
