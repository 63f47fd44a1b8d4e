#include "platform/LineEnds.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace kiv
{

std::vector<LineEnds::Line> LineEnds::Split(std::string_view bytes, bool crEnds)
{
    std::vector<Line> lines;
    const std::hash<std::string_view> hash;
    size_t start = 0;
    for (;;) {
        const void *lf = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
        if (!lf)
            break;
        const size_t end = static_cast<size_t>(static_cast<const char *>(lf) - bytes.data());
        const bool crlf = crEnds && end > start && bytes[end - 1] == '\r';
        lines.push_back({hash(bytes.substr(start, end - start - (crlf ? 1 : 0))), crlf});
        start = end + 1;
    }
    return lines;
}

void LineEnds::Record(std::string_view bytes)
{
    lines_.clear();
    main_ = bytes.find("\r\n") == std::string_view::npos ? LineEnd::Lf : LineEnd::CrLf;
    if (main_ == LineEnd::Lf)
        return; // no CR LF at all: nothing is mixed
    // Most files have no bare LF beside their CR LFs: found out without keeping anything.
    bool bare = false;
    for (const char *p = bytes.data(), *end = p + bytes.size();
         !bare && (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
        bare = p == bytes.data() || p[-1] != '\r';
    if (!bare)
        return;
    std::vector<Line> lines = Split(bytes, true);
    const auto crlf = std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l.crlf; });
    if (crlf == static_cast<long>(lines.size()))
        return;
    main_ = crlf * 2 >= static_cast<long>(lines.size()) ? LineEnd::CrLf : LineEnd::Lf;
    lines_ = std::move(lines);
}

std::vector<long> LineEnds::Match(const std::vector<Line> &now) const
{
    const long oldCount = static_cast<long>(lines_.size());
    const long newCount = static_cast<long>(now.size());
    std::vector<long> match(static_cast<size_t>(newCount), -1);
    // The same lines at the start and at the end.
    long head = 0;
    while (head < oldCount && head < newCount && lines_[head].hash == now[head].hash)
        match[head] = head, ++head;
    long tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           lines_[oldCount - 1 - tail].hash == now[newCount - 1 - tail].hash) {
        match[newCount - 1 - tail] = oldCount - 1 - tail;
        ++tail;
    }
    // Between them, lines that occur once on each side anchor the match, in the longest run that
    // keeps their order (as patience diff does).
    std::unordered_map<uint64_t, std::pair<long, long>> once; // hash: (old index or -2, new index or -2)
    for (long i = head; i < oldCount - tail; ++i) {
        auto [it, added] = once.try_emplace(lines_[i].hash, i, -1);
        if (!added)
            it->second.first = -2;
    }
    std::vector<std::pair<long, long>> anchors; // (new, old), in new order
    for (long j = head; j < newCount - tail; ++j) {
        auto it = once.find(now[j].hash);
        if (it == once.end())
            continue;
        it->second.second = it->second.second == -1 ? j : -2;
    }
    for (long j = head; j < newCount - tail; ++j) {
        auto it = once.find(now[j].hash);
        if (it != once.end() && it->second.first >= 0 && it->second.second == j)
            anchors.emplace_back(j, it->second.first);
    }
    // Longest increasing run of old indices.
    std::vector<long> tails; // index into anchors of the smallest end of a run of each length
    std::vector<long> previous(anchors.size(), -1);
    for (long k = 0; k < static_cast<long>(anchors.size()); ++k) {
        auto at = std::lower_bound(tails.begin(), tails.end(), anchors[k].second,
                                   [&](long t, long old) { return anchors[t].second < old; });
        if (at != tails.begin())
            previous[k] = *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    for (long k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[k])
        match[anchors[k].first] = anchors[k].second;
    // Lines left between two matched lines take the ends of the old lines left there, in order.
    long lastOld = -1;
    long j = 0;
    while (j < newCount) {
        if (match[j] >= 0) {
            lastOld = match[j++];
            continue;
        }
        long nextNew = j;
        while (nextNew < newCount && match[nextNew] < 0)
            ++nextNew;
        const long nextOld = nextNew < newCount ? match[nextNew] : oldCount;
        for (long old = lastOld + 1; j < nextNew && old < nextOld; ++j, ++old)
            match[j] = old;
        j = nextNew;
    }
    return match;
}

std::string LineEnds::Apply(std::string_view lfBytes) const
{
    if (!Mixed())
        return std::string(lfBytes);
    const std::vector<Line> now = Split(lfBytes, false);
    const std::vector<long> match = Match(now);
    const bool mainCrlf = main_ == LineEnd::CrLf;
    size_t crs = 0;
    for (size_t j = 0; j < now.size(); ++j)
        crs += (match[j] >= 0 ? lines_[static_cast<size_t>(match[j])].crlf : mainCrlf) ? 1 : 0;
    std::string out;
    out.reserve(lfBytes.size() + crs);
    size_t start = 0;
    for (size_t j = 0; j < now.size(); ++j) {
        const size_t end = lfBytes.find('\n', start);
        const bool crlf = match[j] >= 0 ? lines_[static_cast<size_t>(match[j])].crlf : mainCrlf;
        out.append(lfBytes.substr(start, end - start));
        if (crlf)
            out += '\r';
        out += '\n';
        start = end + 1;
    }
    out.append(lfBytes.substr(start));
    return out;
}

} // namespace kiv
