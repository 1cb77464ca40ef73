// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed choice lists of the condition-diagram page.
//
// The form file MAIN_DRAW.ui carries the same items, because Qt Designer can
// only show items that are written into the form. The page logic, the davit
// catalogue, the pipe and flange tables and the drawing starter read the
// combo boxes' texts back and use them as numbers or table keys, so each list
// is kept here once and tst_main_draw_form checks that the form agrees with
// it; the tables keyed by these values can check their keys against it too.
// Plain data, kept below the page modules so that the data checks read it
// without the form; the namespace names the form it belongs to.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kolmira::ui::main_draw {

namespace detail {
template<std::size_t N>
constexpr std::array<int, N> series(int first, int step)
{
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = first + static_cast<int>(i) * step;
    return values;
}

template<std::size_t N, std::size_t M>
constexpr std::array<int, N + M> join(const std::array<int, N> &a, const std::array<int, M> &b)
{
    std::array<int, N + M> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = a[i];
    for (std::size_t i = 0; i < M; ++i)
        values[N + i] = b[i];
    return values;
}
} // namespace detail

// comboBox_D: column diameter D, mm.
inline constexpr auto columnDiameters = detail::series<47>(400, 100);

// comboBox_HF: plate spacing at the feed plate HF, mm.
inline constexpr auto feedPlateSpacings = detail::series<33>(400, 50);

// comboBox_DR: manhole diameter DR, mm.
inline constexpr std::array<int, 3> manholeDiameters = {450, 500, 600};

// comboBox_HR: plate spacing at the manhole plates HR, mm.
inline constexpr auto manholePlateSpacings = detail::series<35>(300, 50);

// comboBox_tubeN1_DN .. comboBox_tubeN5_DN: nozzle nominal diameters DN, mm.
// The pipe-size table of the page holds exactly these keys.
inline constexpr std::array<int, 29> nominalDiameters = {10,   15,   20,   25,   32,  40,
                                                         50,   65,   80,   100,  125, 150,
                                                         200,  250,  300,  350,  400, 450,
                                                         500,  600,  700,  800,  900, 1000,
                                                         1200, 1400, 1600, 1800, 2000};

// comboBox_DZ_W: davit lifting mass W, kg.
inline constexpr std::array<int, 2> davitLiftingMasses = {500, 1000};

// comboBox_DZ_S: davit arm lengths S (mm) offered for the lifting mass 500 kg;
// these are also the items the form is built with.
inline constexpr auto davitArmLengths500 = detail::join(detail::series<9>(800, 100),
                                                        detail::series<17>(1800, 200));

// comboBox_DZ_S after the lifting mass has been changed to 1000 kg.
inline constexpr std::array<int, 14> davitArmLengths1000 = {1000, 1100, 1200, 1300, 1400,
                                                            1500, 1600, 1800, 2000, 2200,
                                                            2400, 2600, 2800, 3000};

// comboBox_DZ_useT: davit service temperature (never read, shown only).
inline constexpr std::array<std::u16string_view, 1> davitServiceTemperatures = {u">-20\u2103"};

// comboBox_anchor_bolt_spec: anchor-bolt sizes, the keys of the anchor-bolt table.
inline constexpr std::array<std::u16string_view, 12> anchorBoltSizes = {u"M24X3",   u"M27X3",
                                                                        u"M30X3.5", u"M36X4",
                                                                        u"M42X4.5", u"M48X5",
                                                                        u"M56X5.5", u"M64X6",
                                                                        u"M72X6",   u"M76X6",
                                                                        u"M80X6",   u"M90X6"};

// comboBox_sheetsize: drawing sheet sizes.
inline constexpr std::array<std::u16string_view, 3> sheetSizes = {u"A1", u"A2", u"A3"};

// comboBox_syplx: receiving-pan types; the page logic and the tray sketch
// compare the current text with these two.
inline constexpr std::u16string_view panFlat = u"平形";
inline constexpr std::u16string_view panRecessed = u"凹形";
inline constexpr std::array<std::u16string_view, 2> receivingPanTypes = {panFlat, panRecessed};

// comboBox_yiliushu and comboBox_jyglx: the single pass and the segmental downcomer.
inline constexpr std::array<std::u16string_view, 1> liquidPasses = {u"单"};
inline constexpr std::array<std::u16string_view, 1> downcomerTypes = {u"弓形"};

} // namespace kolmira::ui::main_draw
