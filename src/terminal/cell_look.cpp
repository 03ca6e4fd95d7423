// The count of a row that decides a clear, one, four or eight cells at a
// time.
#include "terminal/cell_look.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight lanes where the C library tells what the processor has (it found
// out at start; asking the processor again costs microseconds on some
// virtual machines), through a header that only GCC reads as C++.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(__clang__) && \
    __has_include(<sys/platform/x86.h>)
#include <immintrin.h>
#include <sys/platform/x86.h>
#define ZX_EIGHT_LANES 1
#endif

namespace zx {

namespace {

int clearBalanceOne(const ScreenRow& want, const ScreenRow& have, std::uint32_t blankLook) {
  int balance = 0;
  for (std::size_t c = 0; c < kColumns; ++c) {
    const std::uint32_t w = cellWord(want[c]);
    balance += int{showsBlank(w, blankLook)} - (1 - looksDifferent(w, cellWord(have[c])));
  }
  return balance;
}

#if defined(__SSE2__)
int clearBalanceFour(const ScreenRow& want, const ScreenRow& have, std::uint32_t blankLook) {
  // Each lane counts -1 for a cell that looks the same (looksDifferent,
  // four at a time) and +1 for one that shows the blank.
  const __m128i zero = _mm_setzero_si128();
  const __m128i characterBits = _mm_set1_epi32(0xdf);
  const __m128i glyphBits = _mm_set1_epi32(static_cast<int>(kGlyphBits));
  const __m128i lookBits = _mm_set1_epi32(static_cast<int>(kBlankLookBits));
  const __m128i blankBits = _mm_set1_epi32(static_cast<int>(kBlankLookBits | 0xdfu));
  const __m128i blank = _mm_set1_epi32(static_cast<int>(blankLook));
  __m128i lanes = zero;
  for (std::size_t c = 0; c < kColumns; c += 4) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want.data() + c));
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(have.data() + c));
    const __m128i bothBlank = _mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(w, h), characterBits), zero);
    const __m128i shows = _mm_or_si128(_mm_andnot_si128(bothBlank, glyphBits), lookBits);
    const __m128i same = _mm_cmpeq_epi32(_mm_and_si128(_mm_xor_si128(w, h), shows), zero);
    lanes = _mm_sub_epi32(_mm_add_epi32(lanes, same), _mm_cmpeq_epi32(_mm_and_si128(w, blankBits), blank));
  }
  lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, 0x4e));
  lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, 0xb1));
  return _mm_cvtsi128_si32(lanes);
}
#endif

#if defined(ZX_EIGHT_LANES)
// The same eight cells at a time, for processors that have AVX2 (chosen
// while the program runs: the build is for any x86-64).
__attribute__((target("avx2"))) int clearBalanceEight(const ScreenRow& want, const ScreenRow& have,
                                                      std::uint32_t blankLook) {
  static_assert(kColumns % 8 == 0);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i characterBits = _mm256_set1_epi32(0xdf);
  const __m256i glyphBits = _mm256_set1_epi32(static_cast<int>(kGlyphBits));
  const __m256i lookBits = _mm256_set1_epi32(static_cast<int>(kBlankLookBits));
  const __m256i blankBits = _mm256_set1_epi32(static_cast<int>(kBlankLookBits | 0xdfu));
  const __m256i blank = _mm256_set1_epi32(static_cast<int>(blankLook));
  __m256i lanes = zero;
  for (std::size_t c = 0; c < kColumns; c += 8) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(want.data() + c));
    const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(have.data() + c));
    const __m256i bothBlank = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_or_si256(w, h), characterBits), zero);
    const __m256i shows = _mm256_or_si256(_mm256_andnot_si256(bothBlank, glyphBits), lookBits);
    const __m256i same = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_xor_si256(w, h), shows), zero);
    lanes = _mm256_sub_epi32(_mm256_add_epi32(lanes, same), _mm256_cmpeq_epi32(_mm256_and_si256(w, blankBits), blank));
  }
  __m128i four = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0x4e));
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0xb1));
  return _mm_cvtsi128_si32(four);
}
#endif

}  // namespace

CountLanes widestCountLanes() {
#if defined(ZX_EIGHT_LANES)
  if (CPU_FEATURE_ACTIVE(AVX2)) return CountLanes::Eight;
#endif
#if defined(__SSE2__)
  return CountLanes::Four;
#else
  return CountLanes::One;
#endif
}

int clearBalance(const ScreenRow& want, const ScreenRow& have, std::uint32_t blankLook, CountLanes lanes) {
  switch (lanes) {
#if defined(ZX_EIGHT_LANES)
    case CountLanes::Eight: return clearBalanceEight(want, have, blankLook);
#endif
#if defined(__SSE2__)
    case CountLanes::Four: return clearBalanceFour(want, have, blankLook);
#endif
    default: return clearBalanceOne(want, have, blankLook);
  }
}

}  // namespace zx
