#include "dealfile/deal_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "deal/deal.h"

namespace {

constexpr int path_capacity = 4096;
constexpr int max_link_hops = 40;
// A save writes "<deal file>.part-XXXXXX" beside the deal file, mkstemp
// filling in the six characters, and renames it over the deal file. The
// saving process holds an exclusive flock on it until then, so a later save
// can tell a leftover of a killed save from a save still under way.
constexpr char temp_infix[] = ".part-";
constexpr int temp_random_length = 6;

bool is_card_code(int x) { return x >= 1 && x <= 61 && suit_letter[x] != '*'; }

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Reads the next number as "%d " would: blanks, an optional sign, digits.
bool next_number(const char*& at, const char* end, int* value) {
    while (at < end && is_blank(*at)) at++;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    if (at == end || *at < '0' || *at > '9') return false;
    long long number = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        number = number * 10 + (*at++ - '0');
        if (number > INT_MAX) return false;
    }
    *value = static_cast<int>(negative ? -number : number);
    return true;
}

bool hand_is_well_formed(int count, const int* slots) {
    for (int k = 0; k < 13; k++) {
        if (k < count) {
            if (slots[k] == 0 || (k > 0 && slots[k] <= slots[k - 1])) return false;
        } else if (slots[k] != 0) {
            return false;
        }
    }
    return true;
}

bool write_all(int fd, const char* text, int length) {
    while (length > 0) {
        ssize_t written = write(fd, text, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text += written;
        length -= static_cast<int>(written);
    }
    return true;
}

bool copy_path(char* to, const char* from) {
    return std::snprintf(to, path_capacity, "%s", from) < path_capacity;
}

// Length of the directory part of a path, its final '/' included (0 for a
// name in the current directory).
int directory_length(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<int>(slash - path) + 1;
}

// Follows symbolic links from the deal file's name to the path they end at.
// exists tells whether that path names anything, and st describes it then.
// False when the links cannot be followed (a loop, a path too long, an error
// other than a missing last name).
bool resolve_deal_file(char* path, struct stat* st, bool* exists) {
    copy_path(path, deal_file_name);
    for (int hop = 0;; hop++) {
        if (lstat(path, st) != 0) {
            *exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(st->st_mode)) {
            *exists = true;
            return true;
        }
        if (hop == max_link_hops) return false;
        char link[path_capacity];
        ssize_t n = readlink(path, link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        if (link[0] == '/') {
            copy_path(path, link);
        } else {
            int keep = directory_length(path);
            if (keep + n >= path_capacity) return false;
            std::memcpy(path + keep, link, static_cast<size_t>(n) + 1);
        }
    }
}

mode_t current_umask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

void sync_directory(const char* path) {
    char directory[path_capacity];
    int keep = directory_length(path);
    if (keep == 0) {
        copy_path(directory, ".");
    } else {
        std::memcpy(directory, path, static_cast<size_t>(keep));
        directory[keep] = '\0';
    }
    int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool is_temp_name_of(const char* name, const char* base) {
    size_t base_length = std::strlen(base);
    size_t infix_length = sizeof temp_infix - 1;
    if (std::strncmp(name, base, base_length) != 0) return false;
    if (std::strncmp(name + base_length, temp_infix, infix_length) != 0) return false;
    const char* random = name + base_length + infix_length;
    for (int i = 0; i < temp_random_length; i++) {
        char ch = random[i];
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return false;
    }
    return random[temp_random_length] == '\0';
}

// Removes the temporary files that saves killed before their rename left
// beside the deal file at path: only names of the pattern, only regular files
// of this user, and only those no running save holds locked.
void remove_leftovers(const char* path) {
    char directory[path_capacity];
    int keep = directory_length(path);
    copy_path(directory, keep == 0 ? "." : path);
    if (keep > 0) directory[keep] = '\0';
    DIR* dir = opendir(directory);
    if (dir == nullptr) return;
    int dir_fd = dirfd(dir);
    const char* base = path + keep;
    while (const dirent* entry = readdir(dir)) {
        if (!is_temp_name_of(entry->d_name, base)) continue;
        int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            unlinkat(dir_fd, entry->d_name, 0);
        }
        close(fd);
    }
    closedir(dir);
}

enum class replace_result { done, in_place, failed };

// Writes the text to a new file beside path and renames it over path. A file
// that another user owns, or that has more names than this one, is written in
// place instead, so its owner and its other names stay; so is one in a
// directory that takes no new file.
replace_result replace_file(const char* path, const struct stat* old, const char* text, int length) {
    if (old != nullptr && (old->st_uid != geteuid() || old->st_nlink > 1)) return replace_result::in_place;
    char temp[path_capacity];
    if (std::snprintf(temp, sizeof temp, "%s%sXXXXXX", path, temp_infix) >= path_capacity) {
        return replace_result::in_place;
    }
    int fd = mkstemp(temp);
    if (fd < 0) return replace_result::in_place;
    flock(fd, LOCK_EX);
    mode_t mode = old != nullptr ? old->st_mode & 07777 : 0666 & ~current_umask();
    bool written = fchmod(fd, mode) == 0 && write_all(fd, text, length) && fsync(fd) == 0;
    if (!written || rename(temp, path) != 0) {
        unlink(temp);
        close(fd);
        return replace_result::failed;
    }
    close(fd);
    sync_directory(path);
    return replace_result::done;
}

// The new text over the old from its start, then cut to its length: a deal
// is never longer than a few hundred bytes, so this rarely needs new room.
bool write_in_place(int fd, const char* text, int length) {
    return write_all(fd, text, length) && ftruncate(fd, length) == 0 && fsync(fd) == 0;
}

// Beyond the file-size limit a write fails with EFBIG instead of ending the
// program; the previous handling comes back after the save.
void ignore_file_size_signal(struct sigaction* saved) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, saved);
}

}  // namespace

int format_deal_text(int count, const signed char* slots, char* text) {
    int length = std::snprintf(text, deal_text_capacity, "%d ", count);
    for (int k = 0; k < 52; k++) {
        length += std::snprintf(text + length, static_cast<size_t>(deal_text_capacity - length), "%d ",
                                static_cast<int>(slots[k]));
    }
    return length;
}

bool parse_deal_text(const char* text, std::size_t length, int* count, signed char* slots) {
    const char* at = text;
    const char* end = text + length;
    int numbers[deal_file_numbers];
    for (int& number : numbers) {
        if (!next_number(at, end, &number)) return false;
    }
    int n = numbers[0];
    if (n < 1 || n > 13) return false;
    bool seen[64] = {};
    for (int k = 0; k < 52; k++) {
        int x = numbers[1 + k];
        if (x == 0) continue;
        if (!is_card_code(x) || seen[x]) return false;
        seen[x] = true;
    }
    for (int p = 0; p < 4; p++) {
        if (!hand_is_well_formed(n, numbers + 1 + 13 * p)) return false;
    }
    *count = n;
    for (int k = 0; k < 52; k++) slots[k] = static_cast<signed char>(numbers[1 + k]);
    return true;
}

deal_file_status write_file() {
    char text[deal_text_capacity];
    int length = format_deal_text(n_cards_per_hand, hands, text);

    char path[path_capacity];
    struct stat old;
    bool exists = false;
    if (!resolve_deal_file(path, &old, &exists)) return deal_file_status::write_failed;
    if (exists && !S_ISREG(old.st_mode)) return deal_file_status::not_regular;
    // Opening the old file for writing is the test of whether this user may
    // change it at all; without the right the old file must stay as it is.
    int fd = -1;
    if (exists) {
        fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return deal_file_status::write_failed;
        if (fstat(fd, &old) != 0 || !S_ISREG(old.st_mode)) {
            close(fd);
            return deal_file_status::not_regular;
        }
    }
    struct sigaction saved_action;
    ignore_file_size_signal(&saved_action);
    replace_result replaced = replace_file(path, exists ? &old : nullptr, text, length);
    bool saved = replaced == replace_result::done ||
                 (replaced == replace_result::in_place && fd >= 0 && write_in_place(fd, text, length));
    sigaction(SIGXFSZ, &saved_action, nullptr);
    if (fd >= 0 && close(fd) != 0 && replaced != replace_result::done) saved = false;
    if (!saved) return deal_file_status::write_failed;
    remove_leftovers(path);
    return deal_file_status::ok;
}

deal_file_status read_file() {
    struct stat st;
    if (stat(deal_file_name, &st) != 0) return deal_file_status::unreadable;
    if (!S_ISREG(st.st_mode)) return deal_file_status::not_regular;
    int fd = open(deal_file_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return deal_file_status::unreadable;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return deal_file_status::not_regular;
    }

    // A valid deal is far shorter than this; a longer prefix can only hold
    // more blanks or a tail that is ignored anyway.
    static char text[1 << 16];
    std::size_t length = 0;
    while (length < sizeof text) {
        ssize_t got = read(fd, text + length, sizeof text - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return deal_file_status::unreadable;
        }
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    close(fd);

    if (parse_deal_text(text, length, &n_cards_per_hand, hands)) return deal_file_status::ok;
    for (signed char& slot : hands) slot = 0;
    n_cards_per_hand = 0;
    return deal_file_status::damaged;
}
