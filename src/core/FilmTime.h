#pragma once

#include <cmath>

namespace velisto {

/// Longer than any film that is narrated, shorter than anything that would overflow a sample position.
constexpr double longestFilm = 24 * 60 * 60;

/// A film time that a file of this program can hold: a number from 0:00 up to `longestFilm`. Every reader of film
/// times from the disk asks this, so that a copied or damaged file cannot place a take nowhere on the film.
constexpr bool isFilmTime(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0 && seconds <= longestFilm;
}

} // namespace velisto
