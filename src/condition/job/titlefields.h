// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the condition diagram and their placeholder texts: the template
// generator (tools/make_templates) writes them into the frames' title block,
// parts list and nozzle table, and the drawing job (titleblock.cpp) replaces
// each with its value. Both take them from here. Everything is inline: the
// generator includes this header without linking the condition module.
#pragma once

#include <QString>

#include <cstddef>

namespace kolmira::condition::titlefield {

// The frame block of the A size a (1 … 3): "c1" … "c3".
inline QString frameBlock(int a)
{
    return QStringLiteral("c") + QString::number(a);
}

// The maker's mark in the title block, a block of its own that the job
// explodes once the frame is in model space.
inline QString makerMarkBlock()
{
    return QStringLiteral("kmr");
}

// The nozzles N1 … N5 have one field each in three columns.
inline constexpr std::size_t nozzleCount = 5;

namespace detail {
inline QString nth(const char16_t *const (&fields)[nozzleCount], std::size_t nozzle)
{
    return nozzle < nozzleCount ? QString::fromUtf16(fields[nozzle]) : QString();
}
} // namespace detail

// Title block: the scale, "1:" + the factor.
inline QString scale()
{
    return QStringLiteral("第四个");
}
// Parts list, manholes: their numbers ("M1-" + count) and their count.
inline QString manholeNumbers()
{
    return QStringLiteral("第三十五个");
}
inline QString manholeCount()
{
    return QStringLiteral("第五个");
}
// Parts list, heads: "椭圆封头DN" + D.
inline QString head()
{
    return QStringLiteral("第二十四个");
}
// Parts list, anchor bolts: size and count.
inline QString anchorBoltSize()
{
    return QStringLiteral("第三十六个");
}
inline QString anchorBoltCount()
{
    return QStringLiteral("第三十七个");
}
// Parts list, davit: "W=… S=…" and its count.
inline QString davitSize()
{
    return QStringLiteral("第三十八个");
}
inline QString davitCount()
{
    return QStringLiteral("第三十九个");
}
// Nozzle table, nominal size of N1 … N5 (nozzle 0 … 4): "Class150 DN" + DN.
inline QString nozzleSize(std::size_t nozzle)
{
    static const char16_t *const fields[nozzleCount] = {u"第二十五个", u"第二十六个", u"第二十七个",
                                                        u"第二十八个", u"第二十九个"};
    return detail::nth(fields, nozzle);
}
// Parts list, the pipe of N1 … N5: "∅" + DO + "×" + Th.
inline QString nozzlePipe(std::size_t nozzle)
{
    static const char16_t *const fields[nozzleCount] = {u"第十九个", u"第二十个", u"第二十一个",
                                                        u"第二十二个", u"第二十三个"};
    return detail::nth(fields, nozzle);
}
// Parts list, the flange of N1 … N5: "法兰PL" + DN + "-150FF".
inline QString nozzleFlange(std::size_t nozzle)
{
    static const char16_t *const fields[nozzleCount] = {u"第三十个", u"第三十一个", u"第三十二个",
                                                        u"第三十三个", u"第三十四个"};
    return detail::nth(fields, nozzle);
}

} // namespace kolmira::condition::titlefield
