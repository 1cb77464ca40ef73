// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the condition diagram and their placeholder texts: the
// template generator (tools/make_templates) writes them into the frames'
// title block, parts list and nozzle table, and the drawing job
// (titleblock.cpp) replaces each with its value. Both take them from here.
// Everything is inline: the generator includes this header without linking
// the condition module.
#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace kolmira::condition::titlefield {

// The frame block of the A size a (1 … 3): "c1" … "c3".
inline QString frameBlock(int a)
{
    return QStringLiteral("c") + QString::number(a);
}

// The maker's mark in the title block, a block of its own that the job
// explodes once the frame is in model space.
inline const QString makerMarkBlock = QStringLiteral("kmr");

// Title block: the scale, "1:" + the factor.
inline const QString scale = QStringLiteral("第四个");
// Parts list, manholes: their numbers ("M1-" + count) and their count.
inline const QString manholeNumbers = QStringLiteral("第三十五个");
inline const QString manholeCount = QStringLiteral("第五个");
// Parts list, heads: "椭圆封头DN" + D.
inline const QString head = QStringLiteral("第二十四个");
// Parts list, anchor bolts: size and count.
inline const QString anchorBoltSize = QStringLiteral("第三十六个");
inline const QString anchorBoltCount = QStringLiteral("第三十七个");
// Parts list, davit: "W=… S=…" and its count.
inline const QString davitSize = QStringLiteral("第三十八个");
inline const QString davitCount = QStringLiteral("第三十九个");

// The nozzles N1 … N5 (index 0 … 4) have one field each in three places.
inline constexpr std::size_t nozzleCount = 5;
// Nozzle table, nominal size: "Class150 DN" + DN.
inline const std::array<QString, nozzleCount> nozzleSizes = {QStringLiteral("第二十五个"),
                                                             QStringLiteral("第二十六个"),
                                                             QStringLiteral("第二十七个"),
                                                             QStringLiteral("第二十八个"),
                                                             QStringLiteral("第二十九个")};
// Parts list, the pipe: "∅" + DO + "×" + Th.
inline const std::array<QString, nozzleCount> nozzlePipes = {QStringLiteral("第十九个"),
                                                             QStringLiteral("第二十个"),
                                                             QStringLiteral("第二十一个"),
                                                             QStringLiteral("第二十二个"),
                                                             QStringLiteral("第二十三个")};
// Parts list, the flange: "法兰PL" + DN + "-150FF".
inline const std::array<QString, nozzleCount> nozzleFlanges = {QStringLiteral("第三十个"),
                                                               QStringLiteral("第三十一个"),
                                                               QStringLiteral("第三十二个"),
                                                               QStringLiteral("第三十三个"),
                                                               QStringLiteral("第三十四个")};

} // namespace kolmira::condition::titlefield
