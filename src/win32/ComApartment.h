#pragma once
// The calling thread's membership of a single-threaded COM apartment, for the
// life of the object.
namespace fw {

class ComApartment {
public:
    // Raises AppError when COM cannot be initialised. A thread that already
    // belongs to a multithreaded apartment keeps it (COM still works there).
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool joined_ = false;
};

}  // namespace fw
