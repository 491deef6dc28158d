// ManagerFactory.h: ManagerFactory<T>, the base of the link's process-wide
// singletons: Instance() makes the one T on first use (a second thread that
// asks meanwhile waits for it) and it lives until the process exits.
#pragma once

template <class T> class ManagerFactory {
public:
    static T& Instance()
    {
        static T instance;
        return instance;
    }
};
