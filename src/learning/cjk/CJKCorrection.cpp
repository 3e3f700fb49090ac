#include "learning/cjk/CJKCorrection.h"

#include "core/text/IcuText.h"
#include "core/text/Ideographs.h"
#include "learning/eligibility/CharacterClasses.h"

#include <QSet>
#include <unicode/brkiter.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;
using CorrectionEligibility::Reason;

namespace CJKCorrection {

namespace {

QSet<QString> characterSet(const QString& text)
{
    QSet<QString> set;
    for (const QString& c : CharacterClasses::characters(text))
        set.insert(c);
    return set;
}

const QSet<QString>& hanSurnames()
{
    static const QSet<QString> set = characterSet(
        u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付傅方白邹孟熊秦邱江尹薛闫阎段雷侯龙史陶黎贺顾毛郝龚邵钱严覃武戴莫孔汤章常温康施牛樊葛邢齐易乔伍庞颜倪庄聂鲁岳翟殷詹申欧耿兰焦俞柳甘祝包舒阮柯纪梅童凌毕季裴霍涂苗谷盛翁冉骆蓝游辛靳柴蒙鲍喻祁蒲滕屈饶艾尤陳張劉楊黃趙吳孫馬鄭謝許韓馮鄧蕭葉蘇呂盧蔣鍾譚陸賈韋鄒龔錢嚴顧龍賀羅湯莊聶魯歐蘭閻"_s);
    return set;
}

const QSet<QString>& hanCompoundSurnames()
{
    static const QSet<QString> set{u"欧阳"_s, u"司马"_s, u"诸葛"_s, u"上官"_s, u"东方"_s, u"皇甫"_s,
                                   u"尉迟"_s, u"公孙"_s, u"慕容"_s, u"长孙"_s, u"宇文"_s, u"司徒"_s,
                                   u"夏侯"_s, u"令狐"_s, u"端木"_s, u"独孤"_s, u"南宫"_s, u"歐陽"_s,
                                   u"司馬"_s, u"諸葛"_s, u"東方"_s, u"長孫"_s};
    return set;
}

const QSet<QString>& functionCharacters()
{
    static const QSet<QString> set
        = characterSet(u"的地得了着过和与跟在再是不也都就还又很把被给让对向从到吗呢吧啊呀嘛他她它我你您们这那哪有没"_s);
    return set;
}

const QSet<QString>& chineseNumerals()
{
    static const QSet<QString> set = characterSet(u"一二三四五六七八九十百千万两"_s);
    return set;
}

bool anyScalarIn(QStringView character, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    bool found = false;
    CharacterClasses::forEachScalar(character, [&](char32_t v) {
        for (const auto& [low, high] : ranges)
            found = found || (v >= low && v <= high);
    });
    return found;
}

// The UTF-16 offset of every character boundary, so ICU's unit offsets map
// back to character offsets.
std::vector<int> boundaryUnits(const QStringList& chars)
{
    std::vector<int> units{0};
    units.reserve(size_t(chars.size()) + 1);
    for (const QString& c : chars)
        units.push_back(units.back() + int(c.size()));
    return units;
}

int characterAt(const std::vector<int>& units, int unit)
{
    const auto it = std::lower_bound(units.begin(), units.end(), unit);
    return int(it - units.begin());
}

bool isWordBoundary(int offset, int count, const std::vector<CharRange>& tokens)
{
    if (offset == 0 || offset == count)
        return true;
    return std::any_of(tokens.begin(), tokens.end(),
                       [offset](const CharRange& r) { return r.start == offset || r.end == offset; });
}

}

bool isHangul(QStringView character)
{
    return anyScalarIn(character, {{0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}});
}

bool isKana(QStringView character)
{
    return anyScalarIn(character, {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}});
}

bool isHan(QStringView character)
{
    return Ideographs::isHan(character) && !isKana(character) && !isHangul(character);
}

QString romanized(const QString& text)
{
    // A transliterator is costly to make and not safe to share: one per thread.
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString(u"Han-Latin; Katakana-Latin; Hiragana-Latin; Hangul-Latin"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    QString latin = text;
    if (transliterator) {
        icu::UnicodeString work = IcuText::copy(text);
        transliterator->transliterate(work);
        latin = IcuText::toQString(work);
    }
    return CharacterClasses::folded(latin, true, true);
}

std::vector<CharRange> wordRanges(const QString& text)
{
    std::vector<CharRange> ranges;
    if (text.isEmpty())
        return ranges;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale("zh"), status));
    if (U_FAILURE(status))
        return ranges;
    const icu::UnicodeString subject = IcuText::alias(text);
    words->setText(subject);
    const QStringList chars = CharacterClasses::characters(text);
    const std::vector<int> units = boundaryUnits(chars);
    int32_t start = words->first();
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next()) {
        // Words only: white space and punctuation are not word ranges.
        if (words->getRuleStatus() == UBRK_WORD_NONE)
            continue;
        const CharRange range{characterAt(units, start), characterAt(units, end)};
        if (range.end > range.start)
            ranges.push_back(range);
    }
    return ranges;
}

std::set<CharRange> nounRanges(const QString& text)
{
    std::set<CharRange> nouns;
    const QStringList chars = CharacterClasses::characters(text);
    for (const CharRange& range : wordRanges(text)) {
        bool noun = true;
        for (int i = range.start; i < range.end && noun; ++i) {
            const QString& c = chars[i];
            noun = isHan(c) && !functionCharacters().contains(c) && !chineseNumerals().contains(c);
        }
        if (noun)
            nouns.insert(range);
    }
    return nouns;
}

int surnameLength(const QStringList& characters, int offset, const std::vector<CharRange>& tokens)
{
    const auto it
        = std::find_if(tokens.begin(), tokens.end(), [offset](const CharRange& r) { return r.start == offset; });
    if (it == tokens.end() || it->end > characters.size())
        return 0;
    const QString text = characters.mid(it->start, it->length()).join(QString());
    if (it->length() == 2)
        return hanCompoundSurnames().contains(text) ? 2 : 0;
    if (it->length() == 1)
        return hanSurnames().contains(text) ? 1 : 0;
    return 0;
}

std::optional<CharRange> widenedHan(const QString& revised, int s, int e, const std::vector<CharRange>& tokens)
{
    const QStringList chars = CharacterClasses::characters(revised);
    if (!(0 <= s && s < e && e <= chars.size()))
        return std::nullopt;
    int lo = s;
    int hi = e;
    for (const CharRange& r : tokens) {
        if (r.start < e && r.end > s) {
            lo = std::min(lo, r.start);
            hi = std::max(hi, r.end);
        }
    }
    bool tookSurname = false;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        if (it->end != lo)
            continue;
        if ((it->length() == 1 || it->length() == 2) && surnameLength(chars, it->start, tokens) == it->length()
            && hi - it->start <= maximumHanTerm) {
            lo = it->start;
            tookSurname = true;
        }
        break;
    }
    if (!tookSurname && hi - lo == 1 && surnameLength(chars, lo, tokens) == 1) {
        const auto next
            = std::find_if(tokens.begin(), tokens.end(), [hi](const CharRange& r) { return r.start == hi; });
        if (next != tokens.end() && (next->length() == 1 || next->length() == 2) && next->end <= chars.size()) {
            bool given = true;
            for (int i = next->start; i < next->end; ++i)
                given = given && isHan(chars[i]) && !functionCharacters().contains(chars[i]);
            if (given)
                hi = next->end;
        }
    }
    if (hi - lo < 2 || hi - lo > maximumHanTerm)
        return std::nullopt;
    for (int i = lo; i < hi; ++i) {
        const QString& c = chars[i];
        if (!isHan(c) || CharacterClasses::isNumber(c) || chineseNumerals().contains(c)
            || functionCharacters().contains(c))
            return std::nullopt;
    }
    const QString text = chars.mid(lo, hi - lo).join(QString());
    if (!CorrectionEligibility::negations(text).isEmpty() || CorrectionEligibility::mentionsDate(text))
        return std::nullopt;
    return CharRange{lo, hi};
}

std::optional<CharRange> widenedHan(const QString& revised, int changeStart, int changeEnd)
{
    return widenedHan(revised, changeStart, changeEnd, wordRanges(revised));
}

HanTerm hanTerm(const QString& original, const QString& revised, int s, int oe, int ne,
                const std::vector<CharRange>& originalTokens, const std::vector<CharRange>& revisedTokens,
                const std::set<CharRange>& revisedNouns)
{
    const QStringList originalChars = CharacterClasses::characters(original);
    const QStringList revisedChars = CharacterClasses::characters(revised);
    if (!(0 <= s && s <= oe && oe <= originalChars.size() && s < ne && ne <= revisedChars.size()))
        return HanTerm::rejected(Reason::cjkSpan);
    const std::optional<CharRange> widened = widenedHan(revised, s, ne, revisedTokens);
    if (!widened)
        return HanTerm::rejected(Reason::cjkSpan);
    const int lo = widened->start;
    const int hi = widened->end;
    if (std::find(revisedTokens.begin(), revisedTokens.end(), *widened) != revisedTokens.end())
        return HanTerm::rejected(Reason::commonWord);
    std::vector<CharRange> inside;
    for (const CharRange& r : revisedTokens) {
        if (r.start >= lo && r.end <= hi)
            inside.push_back(r);
    }
    if (inside.size() < 2)
        return HanTerm::rejected(Reason::commonWord);
    const int surname = surnameLength(revisedChars, lo, revisedTokens);
    const int given = hi - lo - surname;
    if ((surname != 1 && surname != 2) || (given != 1 && given != 2))
        return HanTerm::rejected(Reason::notATerm);
    int covered = 0;
    for (const CharRange& r : inside) {
        covered += r.length();
        if (!revisedNouns.count(r))
            return HanTerm::rejected(Reason::notATerm);
    }
    if (covered != hi - lo)
        return HanTerm::rejected(Reason::notATerm);
    const int originalEnd = hi + oe - ne;
    if (originalEnd < lo || originalEnd > originalChars.size()
        || !isWordBoundary(lo, int(originalChars.size()), originalTokens)
        || !isWordBoundary(originalEnd, int(originalChars.size()), originalTokens))
        return HanTerm::rejected(Reason::cjkSpan);
    const QString oldText = originalChars.mid(lo, originalEnd - lo).join(QString());
    const QString newText = revisedChars.mid(lo, hi - lo).join(QString());
    for (const QString& c : originalChars.mid(lo, originalEnd - lo)) {
        if (!isHan(c))
            return HanTerm::rejected(Reason::cjkSpan);
    }
    if (oldText == newText)
        return HanTerm::rejected(Reason::cjkSpan);
    const QString oldSound = romanized(oldText);
    const QString newSound = romanized(newText);
    if (!oldSound.isEmpty() && !newSound.isEmpty() && CorrectionEligibility::levenshtein(oldSound, newSound) <= 1)
        return HanTerm::accepted(newText);
    return HanTerm::rejected(Reason::cjkSpan);
}

}
